/*
 * Shows the core's questions, inputs and message boxes as Qt dialogs parented on m_parent, and
 * converts text between the core's byte strings and QString. Core text is Latin-1 unless a caller
 * asks for UTF-8, so each byte maps to one character and back. Every dialog here is modal and runs
 * its own event loop, which is why MessageBox keeps m_boxOpen to stop boxes from stacking.
 */
#include "platform/qt/QtUiHost.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopedValueRollback>

namespace {

constexpr const char* APPLICATION_CAPTION = "DezUzivoz";
constexpr std::string_view ERROR_CAPTION = "Error...";
constexpr std::string_view WARNING_CAPTION = "Warning...";

struct PairLabels {
    const char* title;
    const char* first;
    const char* second;
    // When this is set, the second field hides what is typed, as for a password.
    bool secretSecond;
};

// A dialog with two fields and "&Copy to config.", as the address and user dialogs are.
std::optional<DialogPair> AskPair(QWidget* parent, const PairLabels& labels, std::string_view first,
                                  std::string_view second) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QString::fromLatin1(labels.title));
    // The layout and the widgets added to it become children of the dialog on the stack, and are
    // destroyed with it on return.
    auto* form = new QFormLayout(&dialog);
    auto* firstEdit = new QLineEdit(FromCoreText(first));
    auto* secondEdit = new QLineEdit(FromCoreText(second));
    if (labels.secretSecond) {
        secondEdit->setEchoMode(QLineEdit::Password);
    }
    auto* copy = new QCheckBox(QStringLiteral("&Copy to config."));
    form->addRow(QString::fromLatin1(labels.first), firstEdit);
    form->addRow(QString::fromLatin1(labels.second), secondEdit);
    form->addRow(copy);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // Cancel, Escape or closing the window all give nullopt, and the fields are then discarded.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The texts are read before return, while the dialog and its fields still exist.
    return DialogPair{ToCoreText(firstEdit->text()), ToCoreText(secondEdit->text()),
                      copy->isChecked()};
}

} // namespace

std::string ToCoreText(const QString& text) {
    // Characters outside Latin-1 cannot survive this conversion; text made by FromCoreText(text)
    // comes back byte for byte.
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool CQtUiHost::AskYesNo(std::string_view prompt) {
    // The last argument makes No the default button, keeping the interface's rule that No is the
    // default answer.
    return QMessageBox::question(m_parent.data(), QString::fromLatin1(APPLICATION_CAPTION),
                                 FromCoreText(prompt), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

bool CQtUiHost::Confirm(std::string_view prompt, std::string_view caption) {
    return QMessageBox::warning(m_parent.data(), FromCoreText(caption), FromCoreText(prompt),
                                QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::string> CQtUiHost::AskText(std::string_view prompt, std::string_view initial) {
    // Plain text prompts carry the application's caption as their title.
    return AskTitledText(APPLICATION_CAPTION, prompt, initial);
}

std::optional<std::string> CQtUiHost::AskTitledText(std::string_view title, std::string_view prompt,
                                                    std::string_view initial) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(m_parent.data(), FromCoreText(title), FromCoreText(prompt),
                              QLineEdit::Normal, FromCoreText(initial), &ok);
    // ok is false when the user cancels; an accepted empty field gives an empty string, not
    // nullopt.
    if (!ok) {
        return std::nullopt;
    }
    return ToCoreText(text);
}

std::optional<DialogPair> CQtUiHost::AskMudAddress(std::string_view address,
                                                   std::string_view port) {
    return AskPair(
        m_parent.data(),
        {"DezUzivoz IP Address Dialog", "Server Internet (IP) Address:", "Server &Port:", false},
        address, port);
}

std::optional<DialogPair> CQtUiHost::AskUserInfo(std::string_view user, std::string_view password) {
    return AskPair(m_parent.data(),
                   {"DezUzivoz User Info Dialog", "&Username:", "&Password:", true}, user,
                   password);
}

QString FromCoreText(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString FromCoreText(std::string_view text, bool utf8) {
    return utf8 ? QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                : FromCoreText(text);
}

std::string ToCoreText(const QString& text, bool utf8) {
    // toStdString yields UTF-8, which matches the UTF-8 branch of FromCoreText.
    return utf8 ? text.toStdString() : ToCoreText(text);
}

void CQtUiHost::StatusLine(std::string_view text) {
    emit statusLine(FromCoreText(text));
}

void CQtUiHost::MessageBox(std::string_view text, std::string_view caption) {
    // A box runs its own event loop, in which the servers may ask for more boxes; those
    // would stack up on top of each other, so while one is open the others go to the log.
    if (m_boxOpen) {
        // The text of a box refused this way still reaches the status bar and the debug log.
        StatusLine(text);
        return;
    }
    // The rollback resets m_boxOpen when the box closes, however this function is left.
    const QScopedValueRollback<bool> open(m_boxOpen, true);
    // Errors and warnings look like them; other boxes only inform.
    const QString title = FromCoreText(caption);
    // Captions must match exactly: 'Error...' gives a critical box, 'Warning...' a warning box,
    // and anything else an information box.
    if (caption == ERROR_CAPTION) {
        QMessageBox::critical(m_parent.data(), title, FromCoreText(text));
    } else if (caption == WARNING_CAPTION) {
        QMessageBox::warning(m_parent.data(), title, FromCoreText(text));
    } else {
        QMessageBox::information(m_parent.data(), title, FromCoreText(text));
    }
}
