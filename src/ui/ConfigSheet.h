#pragma once

#include "profile/ConfigSheetModel.h"

#include <QDialog>

#include <map>
#include <string>
#include <string_view>
#include <vector>

class CNumPadKeypad;
class CZezConfig;
class QBoxLayout;
class QCheckBox;
class SettingsStore;
class QFormLayout;
class QTabWidget;
class UiHost;

// "DezUzivoz Configuration": a tab per page of the sheet's model, each built from the
// page's fields. OK stays open until the checks pass; an accepted sheet has stored and
// saved the settings, and the caller applies them. Cancel changes nothing.
class CConfigSheet : public QDialog {
    Q_OBJECT

public:
    CConfigSheet(CZezConfig& config, UiHost& ui, QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return m_tabs; }
    // The widget that edits a key: a check box, a radio button or a line edit.
    QWidget* Control(std::string_view key) const;
    CNumPadKeypad* Keypad() const { return m_keypad; }

    // Adds the profile's warning before the sound player is ended (SSRemind, kept in the
    // settings store rather than zez.cfg) to the page of the sound settings; OK stores it.
    void AddStopWarningOption(SettingsStore& store, std::string profile);
    QCheckBox* StopWarningBox() const { return m_stopWarning; }

    void accept() override;

private:
    using Row = std::vector<const SheetField*>;

    QWidget* BuildPage(const SheetPage& page);
    // The page's fields as rows on screen: joined fields share a row, and a row may be
    // placed above another.
    static std::vector<Row> Rows(const SheetPage& page);
    // A row's widgets side by side: the first field's editor (its label is the form's),
    // the fields that join it with their captions, and the units.
    // A row of a form: a label with the first field's caption, or a check box that carries
    // its own.
    void AddFormRow(QFormLayout* form, const Row& row, QWidget* parent);
    QBoxLayout* BuildRow(const Row& row, QWidget* parent);
    QWidget* BuildEditor(const SheetField& field, QWidget* parent);
    QWidget* BuildLineEdit(const SheetField& field, QWidget* parent);
    void ChooseFile(const SheetField& field);

    CZezConfig& m_config;
    UiHost& m_ui;
    CConfigSheetModel m_model;
    QTabWidget* m_tabs = nullptr;
    CNumPadKeypad* m_keypad = nullptr;
    QCheckBox* m_stopWarning = nullptr;
    SettingsStore* m_store = nullptr;
    std::string m_profile;
    std::map<std::string, QWidget*, std::less<>> m_controls;
};
