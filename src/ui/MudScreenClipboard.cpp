// The Edit commands of the screen: copy, paste and send, save, clear.
#include "ui/MudScreenWidget.h"

#include "common/VisibleText.h"
#include "platform/UiHost.h"
#include "platform/qt/QtUiHost.h"
#include "profile/ZezConfig.h"
#include "screen/MudScreen.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QSaveFile>

namespace {

constexpr const char* ERROR_CAPTION = "Error...";
constexpr const char* NOTHING_SELECTED = "Nothing selected.";
constexpr const char* SAVE_SUFFIX = "txt";
constexpr const char* SAVE_FILTER = "Text files (.txt) (*.txt)";

// Returns an empty string when the dialog is cancelled or names no file; callers treat empty as
// nothing to do.
QString ChooseSaveFile(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The txt suffix is added when the typed name has none.
    dialog.setDefaultSuffix(SAVE_SUFFIX);
    dialog.setNameFilter(SAVE_FILTER);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
}

} // namespace

void CMudScreenWidget::CopySelection() {
    if (!m_screen.m_hasSelection) {
        m_ui.MessageBox(NOTHING_SELECTED, ERROR_CAPTION);
        return;
    }
    // SaveSelection uses the same conversion, so the clipboard and a saved file get identical
    // text.
    const std::string text = WithVisibleControls(m_screen.SelectedText(), m_screen.HasCodeCells());
    QGuiApplication::clipboard()->setText(FromCoreText(text, m_screen.HasCodeCells()));
}

void CMudScreenWidget::SelectAll() {
    m_screen.SelectAll();
}

void CMudScreenWidget::PasteToMud(bool lineEnd) {
    const QString clip = QGuiApplication::clipboard()->text();
    // The encoding follows the Utf8 setting; with Latin-1, characters it cannot hold do not
    // survive toLatin1.
    const QByteArray text = m_config.modern.Utf8 != 0 ? clip.toUtf8() : clip.toLatin1();
    // An empty clipboard sends nothing.
    if (text.isEmpty()) {
        return;
    }
    m_screen.SendReply(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                       m_echoPaste, !lineEnd, true, true);
}

void CMudScreenWidget::SelectedToMud(bool lineEnd) {
    if (!m_screen.m_hasSelection) {
        m_ui.MessageBox(NOTHING_SELECTED, ERROR_CAPTION);
        return;
    }
    // Unlike copy and save, the selection is sent as its plain selected text, without
    // WithVisibleControls.
    m_screen.SendReply(m_screen.SelectedText(), m_echoPaste, !lineEnd, true, true);
}

void CMudScreenWidget::SaveSelection() {
    if (!m_screen.m_hasSelection) {
        m_ui.MessageBox(NOTHING_SELECTED, ERROR_CAPTION);
        return;
    }
    // A chooser set through SetSaveFileChooser replaces the dialog.
    const QString path = m_chooseSaveFile ? m_chooseSaveFile() : ChooseSaveFile(this);
    if (path.isEmpty()) {
        return;
    }
    // Rows are written as selected, CR LF between them; a failed write leaves any old
    // file as it was.
    const std::string text = WithVisibleControls(m_screen.SelectedText(), m_screen.HasCodeCells());
    QSaveFile file(path);
    // A short write counts as a failure; because of the short-circuit, commit is then skipped and
    // any existing file is untouched.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        m_ui.MessageBox("Unable to open file for writing.", ERROR_CAPTION);
    }
}

void CMudScreenWidget::ClearScreen() {
    m_screen.ClearScreen();
}

void CMudScreenWidget::RefreshScreen() {
    // Only the viewport is repainted; the screen model is not asked to change.
    viewport()->update();
}
