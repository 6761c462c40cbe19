/*
 * Builds the ticker as a top-level window, a read-only text pane over a line edit. Showing the
 * window registers AddText as the view's ticker sink, and hiding or destroying it clears the sink,
 * so text arrives only while shown. Enter in the edit goes through Submit to the view.
 */
#include "ui/TickerWindow.h"

#include "automation/StripControlCodes.h"
#include "connection/ChildView.h"
#include "platform/qt/QtUiHost.h"
#include "profile/ZezConfig.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <string>

namespace {

constexpr char TITLE[] = "Ticker";
constexpr int DEFAULT_WIDTH = 480;
constexpr int DEFAULT_HEIGHT = 160;

} // namespace

CTickerWindow::CTickerWindow(CChildView& view, const CZezConfig& config, QWidget* parent)
    : QWidget(parent, Qt::Window), m_view(view), m_config(config) {
    setWindowTitle(QString::fromLatin1(TITLE));
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    // Older blocks drop off the top once the pane holds MAX_LINES, so the pane's size stays
    // bounded.
    m_text->setMaximumBlockCount(MAX_LINES);
    m_input = new QLineEdit(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_input);
    connect(m_input, &QLineEdit::returnPressed, this, &CTickerWindow::Submit);
    resize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
}

CTickerWindow::~CTickerWindow() {
    // The registered sink captures this; clearing it here keeps the view from calling into a
    // destroyed window.
    m_view.SetTickerSink(nullptr);
}

void CTickerWindow::showEvent(QShowEvent* event) {
    m_view.SetTickerSink([this](std::string_view text) { AddText(text); });
    QWidget::showEvent(event);
}

void CTickerWindow::hideEvent(QHideEvent* event) {
    m_view.SetTickerSink(nullptr);
    QWidget::hideEvent(event);
}

void CTickerWindow::AddText(std::string_view text) {
    const bool utf8 = m_config.modern.Utf8 != 0;
    std::string plain(text);
    StripControlCodes(plain, utf8);
    // Line ends arrive as CR LF; the text box wants LF alone.
    std::erase(plain, '\r');
    // A chunk that held only control codes or CRs adds nothing to the pane.
    if (plain.empty()) {
        return;
    }
    m_text->moveCursor(QTextCursor::End);
    m_text->insertPlainText(FromCoreText(plain, utf8));
    m_text->ensureCursorVisible();
}

void CTickerWindow::Submit() {
    const std::string text = ToCoreText(m_input->text(), m_config.modern.Utf8 != 0);
    m_input->clear();
    // An empty entry still goes out as an empty line; other text goes through SendInputText,
    // echoed unless NoEcho is set.
    if (text.empty()) {
        m_view.SendLine("", true, false);
        return;
    }
    m_view.SendInputText(text, true, m_config.NoEcho == 0);
}
