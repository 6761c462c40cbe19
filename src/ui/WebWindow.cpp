#include "ui/WebWindow.h"

#include "motd/MotdReply.h"
#include "platform/qt/QtUiHost.h"

#include <QLabel>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>
#include <string>
#include <utility>

#include <unistd.h>

namespace {

constexpr const char* SANDBOX_SWITCH = "QTWEBENGINE_DISABLE_SANDBOX";
constexpr int MIN_PAGE_WIDTH = 240;

// Whether the page may go to url: the same rule as for addresses handed to the window.
bool IsWebUrl(const QUrl& url) {
    const QByteArray encoded = url.toEncoded();
    return url.isValid() && IsWebAddress(std::string_view(encoded.constData(), encoded.size()));
}

// A page that stays on the web: links, redirects and scripts that lead to files, other
// programs or other schemes go nowhere, and pages that ask for a new window get this one.
class CWebPage : public QWebEnginePage {
public:
    using Refusal = std::function<void(const QUrl&)>;

    CWebPage(Refusal refuse, QObject* parent)
        : QWebEnginePage(parent), m_refuse(std::move(refuse)) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType /*type*/,
                                 bool isMainFrame) override {
        if (IsWebUrl(url)) {
            return true;
        }
        // Frames inside a page often start blank; only the page's own address is worth a word.
        if (isMainFrame) {
            m_refuse(url);
        }
        return false;
    }

    QWebEnginePage* createWindow(WebWindowType /*type*/) override { return this; }

private:
    Refusal m_refuse;
};

} // namespace

void PrepareWebEngine() {
    if (geteuid() == 0 && !qEnvironmentVariableIsSet(SANDBOX_SWITCH)) {
        qputenv(SANDBOX_SWITCH, "1");
    }
}

CWebWindow::CWebWindow(UiHost& ui, QWidget* parent)
    : QDockWidget(tr("Web Window"), parent), m_ui(ui) {
    setObjectName("WebWindow");
    m_placeholder = new QLabel(tr("Pages the game or your scripts open appear here."), this);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    setWidget(m_placeholder);
    // The engine is heavy: it starts when the window is first shown, not with the client.
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible) {
            EnsureView();
        }
    });
}

void CWebWindow::EnsureView() {
    if (m_view != nullptr) {
        return;
    }
    m_view = new QWebEngineView(this);
    m_view->setPage(new CWebPage(
        [this](const QUrl& url) { Refuse(ToCoreText(url.toDisplayString())); }, m_view));
    m_view->setMinimumWidth(MIN_PAGE_WIDTH);
    setWidget(m_view);
    delete m_placeholder;
    m_placeholder = nullptr;
}

void CWebWindow::Navigate(std::string_view address) {
    const QUrl url(FromCoreText(address), QUrl::TolerantMode);
    if (!IsWebAddress(address) || !IsWebUrl(url)) {
        Refuse(address);
        return;
    }
    EnsureView();
    show();
    raise();
    m_view->load(url);
}

QUrl CWebWindow::RequestedUrl() const {
    return m_view != nullptr ? m_view->page()->requestedUrl() : QUrl();
}

void CWebWindow::Refuse(std::string_view address) {
    m_ui.StatusLine("VozEvuz: WebWindow opens only http and https addresses, not " +
                    std::string(address) + " ...");
}
