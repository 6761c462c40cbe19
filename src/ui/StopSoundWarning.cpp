/*
 * Runs a modal warning box with OK, a don't-remind choice and Cancel, and maps whichever button
 * was clicked to a StopWarningAnswer.
 */
#include "ui/StopSoundWarning.h"

#include "platform/qt/QtUiHost.h"

#include <QMessageBox>
#include <QPushButton>

StopWarningAnswer AskStopSoundWarning(QWidget* parent, std::string_view text,
                                      std::string_view caption) {
    QMessageBox box(QMessageBox::Warning, FromCoreText(caption), FromCoreText(text),
                    QMessageBox::NoButton, parent);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    QPushButton* dontRemind =
        box.addButton(QString::fromLatin1(DONT_REMIND_LABEL), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    // Escape clicks Cancel, the escape button, so it and any click that matches neither button
    // fall through to Cancel.
    if (box.clickedButton() == ok) {
        return StopWarningAnswer::Ok;
    }
    if (box.clickedButton() == dontRemind) {
        return StopWarningAnswer::DontRemind;
    }
    return StopWarningAnswer::Cancel;
}
