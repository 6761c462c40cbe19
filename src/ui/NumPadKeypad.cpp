/*
 * Shows a numeric keypad laid out in a grid and lets the user set the command text stored for each
 * key in a NumPadTable. Slots 0-9 belong to the digit keys, slot 10 to "-" and slot 11 to "+". The
 * other keys are there only for the layout and are disabled. Clicking a slot key opens a text box
 * preset with that slot's text, and KeySlotText cuts an accepted entry to fit the slot before it
 * is stored.
 */
#include "ui/NumPadKeypad.h"

#include "platform/qt/QtUiHost.h"

#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr std::size_t NUMPAD_MINUS_SLOT = 10;
constexpr std::size_t NUMPAD_PLUS_SLOT = 11;

} // namespace

std::string KeySlotText(const QString& text, std::size_t slotSize) {
    std::string bytes = ToCoreText(text);
    // A slot keeps at most slotSize - 1 bytes; e.g. with slotSize 8, a text of 10 bytes keeps its
    // first 7.
    if (bytes.size() >= slotSize) {
        bytes.resize(slotSize - 1);
    }
    return bytes;
}

CNumPadKeypad::CNumPadKeypad(NumPadTable& table, QWidget* parent)
    : QWidget(parent), m_table(table) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    const auto slotButton = [this](const QString& text, std::size_t slot) {
        auto* button = new QPushButton(text, this);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, slot] { EditSlot(slot); });
        return button;
    };
    const auto dead = [this](const char* text) {
        auto* button = new QPushButton(QString::fromLatin1(text), this);
        button->setEnabled(false);
        return button;
    };
    grid->addWidget(dead("NL"), 0, 0);
    grid->addWidget(dead("/"), 0, 1);
    grid->addWidget(dead("*"), 0, 2);
    grid->addWidget(slotButton(QStringLiteral("-"), NUMPAD_MINUS_SLOT), 0, 3);
    // Indexed by digit: 7 sits at row 1, column 0; 1 sits at row 3; and 0 sits at row 4, spanning
    // two columns as on a keypad.
    constexpr int DIGIT_ROWS[] = {4, 3, 3, 3, 2, 2, 2, 1, 1, 1};
    constexpr int DIGIT_COLS[] = {0, 0, 1, 2, 0, 1, 2, 0, 1, 2};
    for (std::size_t digit = 0; digit <= 9; ++digit) {
        grid->addWidget(slotButton(QString::number(digit), digit), DIGIT_ROWS[digit],
                        DIGIT_COLS[digit], 1, digit == 0 ? 2 : 1);
    }
    grid->addWidget(slotButton(QStringLiteral("+"), NUMPAD_PLUS_SLOT), 1, 3, 2, 1);
    grid->addWidget(dead("."), 4, 2);
    grid->addWidget(dead("Ent"), 3, 3, 2, 1);
}

void CNumPadKeypad::EditSlot(std::size_t slot) {
    const QString key = slot == NUMPAD_MINUS_SLOT  ? QStringLiteral("-")
                        : slot == NUMPAD_PLUS_SLOT ? QStringLiteral("+")
                                                   : QString::number(slot);
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, QStringLiteral("DezUzivoz - NumPad Configuration"),
                              QStringLiteral("Enter command for NumPad %1:").arg(key),
                              QLineEdit::Normal, FromCoreText(m_table[slot]), &ok);
    // Cancel leaves the slot as it was.
    if (ok) {
        m_table[slot] = KeySlotText(text, NUMPAD_SLOT_SIZE);
    }
}
