/*
 * Lists the input line's history entries, converted with the model's UTF-8 setting, and hands the
 * chosen one either to the send callback or back to the input line. The newest entry starts
 * selected. Sending leaves the dialog open, while putting an entry in the input line also closes
 * it.
 */
#include "ui/HistoryDialog.h"

#include "input/InputLine.h"
#include "platform/qt/QtUiHost.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CHistoryDialog::CHistoryDialog(CInputLine& inputLine, SendLineFn sendLine, QWidget* parent)
    : QDialog(parent), m_inputLine(inputLine), m_sendLine(std::move(sendLine)) {
    setWindowTitle(QStringLiteral("DezUzivoz Input Buffer Command List"));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    for (const std::string& entry : inputLine.History().ListEntries()) {
        m_list->addItem(FromCoreText(entry, inputLine.Utf8()));
    }
    // With an empty history this is row -1, so no item is current and both buttons then do
    // nothing.
    m_list->setCurrentRow(m_list->count() - 1);
    layout->addWidget(m_list);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* toMud =
        buttons->addButton(QStringLiteral("To &Mud"), QDialogButtonBox::ActionRole);
    QPushButton* toInput =
        buttons->addButton(QStringLiteral("To &Input box"), QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Close);
    connect(toMud, &QPushButton::clicked, this, &CHistoryDialog::ToMud);
    connect(toInput, &QPushButton::clicked, this, &CHistoryDialog::ToInputBox);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click puts the entry in the input line, as the button does.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CHistoryDialog::ToInputBox);
    layout->addWidget(buttons);
    resize(420, 320);
}

std::string CHistoryDialog::SelectedText() const {
    const QListWidgetItem* item = m_list->currentItem();
    if (item == nullptr) {
        // No current item gives an empty string; the callers check for an item first anyway.
        return {};
    }
    return ToCoreText(item->text(), m_inputLine.Utf8());
}

void CHistoryDialog::ToMud() {
    if (m_list->currentItem() != nullptr && m_sendLine) {
        // Sent with echo on and not raw, and the dialog stays open afterwards.
        m_sendLine(SelectedText(), true, false);
    }
}

void CHistoryDialog::ToInputBox() {
    if (m_list->currentItem() != nullptr) {
        // The entry replaces whatever the line has selected, then accept() closes the dialog.
        m_inputLine.ReplaceSelection(SelectedText());
        accept();
    }
}
