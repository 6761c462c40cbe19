#include "WebWindowTest.h"

#include "SessionFixture.h"
#include "motd/MotdReply.h"
#include "ui/MotdWindow.h"
#include "ui/WebWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Nothing listens on port 1: pages are asked for and never arrive, so no network is used.
constexpr const char* NOWHERE = "http://127.0.0.1:1/";
// How long a page gets to load, and to act on a click that should go nowhere.
constexpr int PAGE_LOAD_MS = 30000;
constexpr int LINK_SETTLE_MS = 500;

void EnableWebWindow(CZezConfig& config) {
    config.WebWin = 1;
    config.Url2WW = 1;
}

// Serves one small page to whoever asks, over plain http on a loopback port.
class CTinyWebServer {
public:
    explicit CTinyWebServer(QByteArray body) : m_body(std::move(body)) {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                                  QByteArray::number(m_body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + m_body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    QUrl Url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()));
    }

private:
    QByteArray m_body;
    QTcpServer m_server;
};

} // namespace

void CWebWindowTest::init() {
#ifdef DEZ_SANITIZED_BUILD
    // The browser engine's own allocations trip AddressSanitizer inside Qt's library, and
    // its renderer then hangs; these tests run in the plain build.
    QSKIP("the web engine does not run under AddressSanitizer");
#endif
}

void CWebWindowTest::ServerTagScriptAndUpdateNoticeReachThePage() {
    CSessionWindowFixture fixture("alpha", QString(), EnableWebWindow);
    CWebWindow* web = fixture.frame->WebWindow();
    QVERIFY(!web->isVisible());

    // The server's tag: the line is not shown, the page is.
    fixture.Receive(std::string("<!Zez! ") + NOWHERE + "tag>\r\n");
    QVERIFY(web->isVisible());
    QCOMPARE(web->RequestedUrl(), QUrl(QString::fromLatin1(NOWHERE) + "tag"));

    // A script command typed by the player.
    fixture.view->InputLine().SetText(std::string("$url ") + NOWHERE + "typed");
    fixture.view->InputLine().SubmitInputLine(false);
    QCOMPARE(web->RequestedUrl(), QUrl(QString::fromLatin1(NOWHERE) + "typed"));

    // The update notice of the message of the day, with its box ticked.
    CMotdPresenter motd(*fixture.frame, nullptr, fixture.ui);
    motd.ShowMotd({MotdReply::UPDATE_VERSION, std::string(NOWHERE) + "update", "news"});
    motd.Window()->WebWindowBox()->setChecked(true);
    QTest::mouseClick(motd.Window()->UpdateButton(), Qt::LeftButton);
    QCOMPARE(web->RequestedUrl(), QUrl(QString::fromLatin1(NOWHERE) + "update"));

    // The View menu hides it and brings it back.
    QAction* toggle = fixture.frame->FindAction(QStringLiteral("&Web Window"));
    QVERIFY(toggle != nullptr && toggle->isChecked());
    toggle->trigger();
    QVERIFY(!web->isVisible());
    toggle->trigger();
    QVERIFY(web->isVisible());
}

void CWebWindowTest::OnlyWebAddressesAreOpened() {
    CSessionWindowFixture fixture;
    CWebWindow* web = fixture.frame->WebWindow();
    for (const char* address :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://127.0.0.1/x", "about:blank",
          "127.0.0.1:1/", "http://", "http:///etc/passwd", "http://a b/", "data:text/html,x"}) {
        fixture.statusLines.clear();
        fixture.frame->NavigateWebView(address);
        QVERIFY2(!web->isVisible(), address);
        QVERIFY2(web->RequestedUrl().isEmpty(), address);
        QCOMPARE(fixture.statusLines.size(), 1);
        QVERIFY2(fixture.statusLines.front().contains(QString::fromLatin1(address)), address);
    }
    // Either scheme, in any case.
    fixture.frame->NavigateWebView("HTTPS://127.0.0.1:1/secure");
    QVERIFY(web->isVisible());
    QCOMPARE(web->RequestedUrl().scheme(), QStringLiteral("https"));
}

void CWebWindowTest::LinksThatLeaveTheWebAreRefused() {
    CTinyWebServer server(
        "<html><head><title>tiny</title></head><body><a id=\"web\" href=\"/next\">next</a>"
        "<a id=\"off\" href=\"ftp://127.0.0.1:1/off\">off</a></body></html>");
    CSessionWindowFixture fixture;
    CWebWindow* web = fixture.frame->WebWindow();
    const QByteArray address = server.Url().toEncoded();
    fixture.frame->NavigateWebView(std::string_view(address.constData(), address.size()));
    QWebEnginePage* page = web->View()->page();
    QVERIFY(QTest::qWaitFor([&] { return page->title() == QStringLiteral("tiny"); }, PAGE_LOAD_MS));

    // The engine drops most such links itself; whatever gets past it stops at the page.
    page->runJavaScript(QStringLiteral("document.getElementById('off').click()"));
    QTest::qWait(LINK_SETTLE_MS);
    QCOMPARE(page->url(), server.Url());
    QCOMPARE(web->RequestedUrl(), server.Url());

    // Links that stay on the web are followed.
    page->runJavaScript(QStringLiteral("document.getElementById('web').click()"));
    QVERIFY(QTest::qWaitFor([&] { return page->url() == server.Url().resolved(QUrl("/next")); },
                            PAGE_LOAD_MS));
}
