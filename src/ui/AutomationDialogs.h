/*
 * Declares the trigger, gag and hilite dialogs. Each is a CListDialog that owns its list model and
 * overrides ShowSelected to copy the model into the widgets and ApplyFields to copy the widgets
 * back. The public accessors hand out the widgets so outside code can drive them, and
 * CHiliteDialog's colour chooser can be replaced.
 */
#pragma once

#include "profile/AutomationDialogModels.h"
#include "ui/ListDialogs.h"

#include <QColor>

#include <functional>
#include <optional>

class QLabel;

// "DezUzivoz Triggers": the group filter above the trigger list, the selected trigger's
// fields beside it.
class CTriggersDialog : public CListDialog {
    Q_OBJECT

public:
    CTriggersDialog(CZezConfig& config, UiHost& ui, QWidget* parent = nullptr);
    QComboBox* FilterBox() const { return m_filter; }
    QCheckBox* GroupDisabledBox() const { return m_groupDisabled; }
    QPushButton* AddGroupButton() const { return m_addGroup; }
    QPushButton* DeleteGroupButton() const { return m_deleteGroup; }
    QPlainTextEdit* ReactionEdit() const { return m_reaction; }
    QComboBox* RouteBox() const { return m_route; }
    QCheckBox* DisabledBox() const { return m_disabled; }
    QCheckBox* EchoBox() const { return m_echo; }
    QCheckBox* SoundBox() const { return m_playSound; }
    QLineEdit* SoundFileEdit() const { return m_soundFile; }
    QCheckBox* ReplaceBox() const { return m_replace; }
    QLineEdit* ReplaceEdit() const { return m_replaceText; }
    QCheckBox* DelayBox() const { return m_delay; }
    QLineEdit* DelayEdit() const { return m_delaySecs; }
    QCheckBox* MultipassBox() const { return m_multipass; }
    QComboBox* BelongsToBox() const { return m_belongsTo; }

private:
    QWidget* MakeGroupPanel();
    void BuildFields();
    void RefillGroups();
    void Edited();
    // Copies the model's selected trigger into the widgets.
    void ShowSelected() override;
    // Reads every widget into one TriggerFields and hands it to the model.
    void ApplyFields() override;
    void ChooseSoundFile();

    // Declared before the widget pointers, so it is initialised first.
    CTriggerListModel m_model;
    QComboBox* m_filter = nullptr;
    QCheckBox* m_groupDisabled = nullptr;
    QPushButton* m_addGroup = nullptr;
    QPushButton* m_deleteGroup = nullptr;
    QPlainTextEdit* m_reaction = nullptr;
    QComboBox* m_route = nullptr;
    QCheckBox* m_disabled = nullptr;
    QCheckBox* m_echo = nullptr;
    QCheckBox* m_playSound = nullptr;
    QLineEdit* m_soundFile = nullptr;
    QCheckBox* m_replace = nullptr;
    QLineEdit* m_replaceText = nullptr;
    QCheckBox* m_delay = nullptr;
    QLineEdit* m_delaySecs = nullptr;
    QCheckBox* m_multipass = nullptr;
    QComboBox* m_belongsTo = nullptr;
    // True while the dialog writes into its own widgets; Edited ignores signals while it is set.
    bool m_showing = false;
};

// "DezUzivoz Gags": a list of patterns.
class CGagsDialog : public CListDialog {
    Q_OBJECT

public:
    CGagsDialog(CZezConfig& config, UiHost& ui, QWidget* parent = nullptr);

private:
    // Gags have no field widgets, so there is nothing to show or apply.
    void ShowSelected() override {}
    void ApplyFields() override {}

    CGagListModel m_model;
};

// "DezUzivoz HiLite Dlg": patterns with a foreground and a background colour.
class CHiliteDialog : public CListDialog {
    Q_OBJECT

public:
    // Asks for a colour starting from the current one; nullopt: Cancel.
    using ColorChooser = std::function<std::optional<QColor>(const QColor&, QWidget*)>;

    CHiliteDialog(CZezConfig& config, UiHost& ui, QWidget* parent = nullptr);
    QPushButton* ForegroundButton() const { return m_foreground; }
    QPushButton* BackgroundButton() const { return m_background; }
    QLabel* ForegroundSwatch() const { return m_fgSwatch; }
    QLabel* BackgroundSwatch() const { return m_bgSwatch; }
    void SetColorChooser(ColorChooser chooser) { m_chooser = std::move(chooser); }

private:
    void ShowSelected() override;
    // Colours are stored as soon as they are picked, so Apply has nothing to do.
    void ApplyFields() override {}
    void Choose(bool foreground);

    CHiliteListModel m_model;
    QPushButton* m_foreground = nullptr;
    QPushButton* m_background = nullptr;
    QLabel* m_fgSwatch = nullptr;
    QLabel* m_bgSwatch = nullptr;
    // AskColor unless SetColorChooser has replaced it.
    ColorChooser m_chooser;
};

// Colours of the hilite records (0x00BBGGRR) and of Qt.
QColor FromColorRef(ColorRef color);
// Drops alpha, so the top byte of the result is zero.
ColorRef ToColorRef(const QColor& color);

// The menu entries that open the three dialogs.
void AddAutomationDialogActions(QMenu* menu, CZezConfig& config, UiHost& ui, QWidget* parent);
