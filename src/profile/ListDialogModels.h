#pragma once

#include "profile/ListDialogModel.h"
#include "profile/ZezConfig.h"

#include <string>

// The four dialogs that edit a named list of the profile in place and write its file
// when they close.

// "DezUzivoz Aliases": an alias's text, and the two alias characters carried unseen.
class CAliasListModel : public CListDialogModel<AliasRec> {
public:
    CAliasListModel(CZezConfig& config, UiHost& ui);

    // The "&Results:" text of the selected alias; empty when none.
    std::string Text() const;
    // The text was edited: Apply becomes possible while an alias is selected.
    void TextEdited() { m_edited = true; }
    void SelectIndex(int index) override;
    bool New() override;
    bool CanApply() const { return m_edited && Selected() != nullptr; }
    // Stores the text into the selected alias and the alias characters into the settings.
    void Apply(std::string text);
    bool Close() override;

private:
    CZezConfig& m_config;
    std::string m_varChar;
    std::string m_globChar;
    bool m_edited = false;
};

// What the variables dialog shows of one variable.
struct VariableFields {
    int type = UserVarRec::TYPE_STRING;
    std::string value;
};

// "DezUzivoz Variables".
class CVariableListModel : public CListDialogModel<UserVarRec> {
public:
    CVariableListModel(CZezConfig& config, UiHost& ui);

    // The selected variable: a Numeric one shows its number. Defaults when none.
    VariableFields Fields() const;
    // The type and the value text; a Numeric value is also read as a number.
    void Apply(const VariableFields& fields);
    bool Close() override;

private:
    CZezConfig& m_config;
};

// What the statlets dialog shows of one statlet; positions as typed.
struct StatletFields {
    int type = StatletRec::TYPE_HORIZ_TEXT;
    bool showName = false;
    std::string x = "0";
    std::string y = "0";
    std::string min;
    std::string max;
    std::string cur;
    std::string format;
};

// "DezUzivoz Statlets".
class CStatletListModel : public CListDialogModel<StatletRec> {
public:
    CStatletListModel(CZezConfig& config, UiHost& ui);

    StatletFields Fields() const;
    // Stores the fields and has the stat window repaint with them.
    void Apply(const StatletFields& fields);
    bool Close() override;

private:
    CZezConfig& m_config;
};

// What the events dialog shows of one event.
struct EventFields {
    bool disabled = false;
    bool repeat = true;
    bool echo = false;
    bool playSound = false;
    std::string soundFile;
    std::string cycle = "60";
    std::string reaction;
};

// "DezUzivoz Events": names are unique.
class CEventListModel : public CListDialogModel<EventRec> {
public:
    CEventListModel(CZezConfig& config, UiHost& ui);

    EventFields Fields() const;
    // Stores the fields and starts the event's countdown afresh from its cycle.
    void Apply(const EventFields& fields);
    bool Close() override;

private:
    CZezConfig& m_config;
};
