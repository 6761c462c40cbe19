/*
 * Three modal editors for input settings: one custom button's label and command, the function key
 * texts for each modifier set, and the numeric keypad texts. Each dialog works on a copy, and only
 * its accept() writes back: the button dialog into the record it was given, the other two into the
 * profile's config, which they then save. The function key dialog has one row of line edits per
 * key, shared by every set. ShowSet is the one place that moves text between those edits and the
 * table.
 */
#include "ui/KeyDialogs.h"

#include "platform/qt/QtUiHost.h"
#include "profile/ZezConfig.h"
#include "ui/NumPadKeypad.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// F10 opens the menu bar, so it cannot carry a command.
constexpr std::size_t FKEY_MENU_INDEX = 9;

// Both buttons are parented to the dialog. The accepted signal goes through the virtual accept(),
// so each dialog's override stores its values, while Cancel rejects without touching them.
QDialogButtonBox* OkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

// ---------------------------------------------------------------------------------------

CCustomButtonDialog::CCustomButtonDialog(CustButRec& button, QWidget* parent)
    : QDialog(parent), m_button(button) {
    setWindowTitle(QStringLiteral("DezUzivoz Custom Button Editor"));
    auto* form = new QFormLayout(this);
    m_name = new QLineEdit(FromCoreText(button.label), this);
    m_action = new QPlainTextEdit(this);
    m_action->setPlainText(FromCoreText(button.action));
    form->addRow(QStringLiteral("&Name:"), m_name);
    form->addRow(QStringLiteral("&Action:"), m_action);
    form->addRow(OkCancel(this));
}

// Writes both texts into the referenced record before closing; nothing is saved here.
void CCustomButtonDialog::accept() {
    m_button.label = ToCoreText(m_name->text());
    m_button.action = ToCoreText(m_action->toPlainText());
    QDialog::accept();
}

// ---------------------------------------------------------------------------------------

CFunctionKeyDialog::CFunctionKeyDialog(CZezConfig& config, QWidget* parent)
    : QDialog(parent), m_config(config), m_table(config.fkeys) {
    setWindowTitle(QStringLiteral("DezUzivoz Function Key Assignments"));
    auto* layout = new QVBoxLayout(this);
    auto* setRow = new QHBoxLayout;
    const char* setNames[SHOWN_SETS] = {"&Normal", "&Shift", "&Ctrl"};
    for (std::size_t set = 0; set < SHOWN_SETS; ++set) {
        m_sets[set] = new QRadioButton(QString::fromLatin1(setNames[set]), this);
        setRow->addWidget(m_sets[set]);
        // toggled fires for the button turned off as well as the one turned on; only the second
        // switches sets, so ShowSet runs once per change.
        connect(m_sets[set], &QRadioButton::toggled, this, [this, set](bool on) {
            if (on) {
                ShowSet(set);
            }
        });
    }
    layout->addLayout(setRow);
    auto* form = new QFormLayout;
    for (std::size_t index = 0; index < FKEY_COUNT; ++index) {
        m_edits[index] = new QLineEdit(this);
        // One short of FKEY_SLOT_SIZE, the size ShowSet passes to KeySlotText when it stores the
        // text.
        m_edits[index]->setMaxLength(static_cast<int>(FKEY_SLOT_SIZE - 1));
        // The F10 row stays disabled, yet ShowSet still copies its text back and forth like any
        // other row.
        m_edits[index]->setEnabled(index != FKEY_MENU_INDEX);
        form->addRow(QStringLiteral("F%1").arg(index + 1), m_edits[index]);
    }
    layout->addLayout(form);
    m_echo = new QCheckBox(QStringLiteral("&Echo Function Keys"), this);
    m_echo->setChecked(config.EchoFKeys != 0);
    layout->addWidget(m_echo);
    layout->addWidget(OkCancel(this));
    m_sets[0]->setChecked(true);
    ShowSet(0);
}

void CFunctionKeyDialog::ShowSet(std::size_t set) {
    // Keep what was typed into the set that is left.
    for (std::size_t index = 0; index < FKEY_COUNT; ++index) {
        // Runs before m_shown changes, so each edit's text lands in the column of the set being
        // left. For example, switching from Shift (1) to Ctrl (2) stores into column 1 and then
        // loads column 2.
        m_table[index][m_shown] = KeySlotText(m_edits[index]->text(), FKEY_SLOT_SIZE);
    }
    m_shown = set;
    for (std::size_t index = 0; index < FKEY_COUNT; ++index) {
        m_edits[index]->setText(FromCoreText(m_table[index][set]));
    }
}

void CFunctionKeyDialog::accept() {
    // Flushes the visible set into the table; since the set shown stays the same, the edits are
    // reloaded unchanged.
    ShowSet(m_shown);
    m_config.fkeys = m_table;
    m_config.EchoFKeys = m_echo->isChecked() ? 1 : 0;
    // Kept on disk at once, not only when the client closes.
    m_config.SaveConfig();
    QDialog::accept();
}

// ---------------------------------------------------------------------------------------

CNumPadDialog::CNumPadDialog(CZezConfig& config, QWidget* parent)
    : QDialog(parent), m_config(config), m_table(config.npkeys) {
    setWindowTitle(QStringLiteral("DezUzivoz NumPad Configuration"));
    auto* layout = new QVBoxLayout(this);
    m_keypad = new CNumPadKeypad(m_table, this);
    layout->addWidget(m_keypad);
    m_navigation = new QCheckBox(QStringLiteral("Numpad navigation"), this);
    m_navigation->setChecked(config.NPNav != 0);
    m_echo = new QCheckBox(QStringLiteral("Echo NumPad keys."), this);
    m_echo->setChecked(config.EchoNumPadKeys != 0);
    layout->addWidget(m_navigation);
    layout->addWidget(m_echo);
    layout->addWidget(OkCancel(this));
}

void CNumPadDialog::EditSlot(std::size_t slot) {
    m_keypad->EditSlot(slot);
}

void CNumPadDialog::accept() {
    // Only here does the working table replace the config's; Cancel leaves config.npkeys as it
    // was.
    m_config.npkeys = m_table;
    m_config.NPNav = m_navigation->isChecked() ? 1 : 0;
    m_config.EchoNumPadKeys = m_echo->isChecked() ? 1 : 0;
    m_config.SaveConfig();
    QDialog::accept();
}
