#pragma once

#include "profile/Records.h"

#include <QWidget>

#include <cstddef>
#include <string>

// A key's text as its slot holds it: texts longer than a slot could not be stored.
std::string KeySlotText(const QString& text, std::size_t slotSize);

// The keypad as it lies under the hand: 0-9, "-" and "+" each open the input box
// "DezUzivoz - NumPad Configuration" for their command; the other keys carry none and are
// disabled. Edits the table it is given.
class CNumPadKeypad : public QWidget {
    Q_OBJECT

public:
    explicit CNumPadKeypad(NumPadTable& table, QWidget* parent = nullptr);

    // Asks for one slot's text.
    void EditSlot(std::size_t slot);

private:
    NumPadTable& m_table;
};
