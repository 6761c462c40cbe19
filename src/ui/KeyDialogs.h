#pragma once

#include "profile/Records.h"

#include <QDialog>

#include <array>

class CNumPadKeypad;
class CZezConfig;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// "DezUzivoz Custom Button Editor": a button's label and its command; OK stores both (the
// opener saves the buttons' file).
class CCustomButtonDialog : public QDialog {
    Q_OBJECT

public:
    CCustomButtonDialog(CustButRec& button, QWidget* parent = nullptr);
    QLineEdit* NameEdit() const { return m_name; }
    QPlainTextEdit* ActionEdit() const { return m_action; }
    void accept() override;

private:
    CustButRec& m_button;
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_action = nullptr;
};

// "DezUzivoz Function Key Assignments": the plain, Shift and Ctrl texts of F1..F12 (one
// set shown at a time) and "&Echo Function Keys"; OK stores and saves them.
class CFunctionKeyDialog : public QDialog {
    Q_OBJECT

public:
    // The texts the radio buttons choose between: the table's plain, Shift and Ctrl slots.
    static constexpr std::size_t SHOWN_SETS = 3;

    CFunctionKeyDialog(CZezConfig& config, QWidget* parent = nullptr);
    QLineEdit* KeyEdit(std::size_t index) const { return m_edits[index]; }
    QRadioButton* SetButton(std::size_t set) const { return m_sets[set]; }
    void accept() override;

private:
    void ShowSet(std::size_t set);

    CZezConfig& m_config;
    FKeyTable m_table;
    std::size_t m_shown = 0;
    std::array<QLineEdit*, FKEY_COUNT> m_edits{};
    std::array<QRadioButton*, SHOWN_SETS> m_sets{};
    QCheckBox* m_echo = nullptr;
};

// "DezUzivoz NumPad Configuration": a button per navigation key opens an input box for its
// text; the check boxes are NPNav and EchoNumPadKeys. OK stores and saves them.
class CNumPadDialog : public QDialog {
    Q_OBJECT

public:
    CNumPadDialog(CZezConfig& config, QWidget* parent = nullptr);
    const NumPadTable& Table() const { return m_table; }
    // Asks for one slot's text with the "DezUzivoz - NumPad Configuration" box.
    void EditSlot(std::size_t slot);
    void accept() override;

private:
    CZezConfig& m_config;
    NumPadTable m_table;
    CNumPadKeypad* m_keypad = nullptr;
    QCheckBox* m_navigation = nullptr;
    QCheckBox* m_echo = nullptr;
};
