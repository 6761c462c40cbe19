#pragma once

#include "profile/ListDialogModels.h"

#include <QDialog>
#include <QWidget>

class CZezConfig;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class UiHost;

// The name list of a list dialog: the sorted list box with its "New" and "Delete"
// buttons; a double-click renames the entry.
class CNameListPanel : public QWidget {
    Q_OBJECT

public:
    CNameListPanel(CNamedListModel& model, const QString& label, const QString& newText,
                   const QString& deleteText, QWidget* parent);

    QListWidget* List() const { return m_list; }
    QPushButton* NewButton() const { return m_new; }
    QPushButton* DeleteButton() const { return m_delete; }
    // Shows the model's names and selection again.
    void Refill();

signals:
    // Another record (or none) is selected, or the selected one was renamed.
    void selectionChanged();

private:
    CNamedListModel& m_model;
    QListWidget* m_list = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_delete = nullptr;
};

// What every list dialog has: the name list and Close, which writes the list file
// however the dialog is closed.
class CListDialog : public QDialog {
    Q_OBJECT

public:
    CNameListPanel* Names() const { return m_names; }
    QPushButton* ApplyButton() const { return m_apply; }
    void done(int result) override;

protected:
    CListDialog(const QString& title, QWidget* parent);
    // Puts the name list beside the record's fields, with Apply and Close below them.
    void Assemble(CNamedListModel& model, CNameListPanel* names, const QString& applyText);
    // Shows the selected record in the fields (disabled when none is selected).
    virtual void ShowSelected() = 0;
    virtual void ApplyFields() = 0;

    QWidget* m_fields = nullptr;

private:
    CNamedListModel* m_model = nullptr;
    CNameListPanel* m_names = nullptr;
    QPushButton* m_apply = nullptr;
};

// "DezUzivoz Aliases".
class CAliasListDialog : public CListDialog {
    Q_OBJECT

public:
    CAliasListDialog(CZezConfig& config, UiHost& ui, QWidget* parent = nullptr);
    QPlainTextEdit* TextEdit() const { return m_text; }

private:
    void ShowSelected() override;
    void ApplyFields() override;

    CAliasListModel m_model;
    QPlainTextEdit* m_text = nullptr;
    bool m_showing = false;
};

// "DezUzivoz Variables".
class CVariablesDialog : public CListDialog {
    Q_OBJECT

public:
    CVariablesDialog(CZezConfig& config, UiHost& ui, QWidget* parent = nullptr);
    QPlainTextEdit* ValueEdit() const { return m_value; }
    QComboBox* TypeBox() const { return m_type; }

private:
    void ShowSelected() override;
    void ApplyFields() override;

    CVariableListModel m_model;
    QPlainTextEdit* m_value = nullptr;
    QComboBox* m_type = nullptr;
};

// "DezUzivoz Statlets".
class CStatletsDialog : public CListDialog {
    Q_OBJECT

public:
    CStatletsDialog(CZezConfig& config, UiHost& ui, QWidget* parent = nullptr);
    QLineEdit* FormatEdit() const { return m_format; }
    QLineEdit* MinEdit() const { return m_min; }
    QLineEdit* MaxEdit() const { return m_max; }
    QLineEdit* CurEdit() const { return m_cur; }
    QLineEdit* XEdit() const { return m_x; }
    QLineEdit* YEdit() const { return m_y; }
    QComboBox* TypeBox() const { return m_type; }
    QCheckBox* ShowNameBox() const { return m_showName; }

private:
    void ShowSelected() override;
    void ApplyFields() override;

    CStatletListModel m_model;
    QLineEdit* m_format = nullptr;
    QLineEdit* m_min = nullptr;
    QLineEdit* m_max = nullptr;
    QLineEdit* m_cur = nullptr;
    QComboBox* m_type = nullptr;
    QLineEdit* m_x = nullptr;
    QLineEdit* m_y = nullptr;
    QCheckBox* m_showName = nullptr;
};

// "DezUzivoz Events".
class CEventsDialog : public CListDialog {
    Q_OBJECT

public:
    CEventsDialog(CZezConfig& config, UiHost& ui, QWidget* parent = nullptr);
    QPlainTextEdit* ReactionEdit() const { return m_reaction; }
    QLineEdit* CycleEdit() const { return m_cycle; }
    QCheckBox* DisabledBox() const { return m_disabled; }
    QCheckBox* RepeatBox() const { return m_repeat; }
    QCheckBox* EchoBox() const { return m_echo; }
    QCheckBox* SoundBox() const { return m_playSound; }
    QLineEdit* SoundFileEdit() const { return m_soundFile; }

private:
    void ShowSelected() override;
    void ApplyFields() override;
    void ChooseSoundFile();

    CEventListModel m_model;
    QPlainTextEdit* m_reaction = nullptr;
    QLineEdit* m_cycle = nullptr;
    QCheckBox* m_disabled = nullptr;
    QCheckBox* m_repeat = nullptr;
    QCheckBox* m_echo = nullptr;
    QCheckBox* m_playSound = nullptr;
    QLineEdit* m_soundFile = nullptr;
};

// The menu entries that open the four dialogs.
void AddListDialogActions(QMenu* menu, CZezConfig& config, UiHost& ui, QWidget* parent);
