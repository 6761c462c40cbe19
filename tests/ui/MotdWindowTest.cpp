/*
 * Checks the message-of-the-day window, first filled by a real reply over a loopback socket and
 * then driven directly through CMotdPresenter. A shell that only records the addresses it is asked
 * to open is given to the presenter, so the update button can be clicked without launching
 * anything.
 */
#include "MotdWindowTest.h"

#include "SessionFixture.h"
#include "connection/LoopbackServer.h"
#include "motd/MotdBytes.h"
#include "platform/Shell.h"
#include "ui/MotdWindow.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Records each address it is asked to open and always reports success.
class CRecordingShell : public Shell {
public:
    bool Open(std::string_view target) override {
        opened.emplace_back(target);
        return true;
    }
    std::vector<std::string> opened;
};

} // namespace

void CMotdWindowTest::ReplyFromTheServerFillsTheWindow() {
    CSessionWindowFixture fixture;
    CRecordingShell shell;
    CMotdPresenter presenter(*fixture.frame, &shell, fixture.ui);
    // The view's MOTD client passes its replies to this presenter.
    fixture.view->Motd().SetHost(&presenter);
    LoopbackServer server;
    // The MOTD address points at the loopback server's port.
    fixture.config.MotdIP = "127.0.0.1";
    fixture.config.MotdPort = server.Port();
    fixture.view->ConnectMotd();
    QVERIFY(server.Accept());
    // The reply is sent only after the client has finished connecting.
    QVERIFY(QTest::qWaitFor([&] { return !fixture.view->Motd().IsConnecting(); }));
    // The "\n\r" pair in the text comes out as a single line break in the text box.
    server.Send(MotdBytes(472, "https://example.org/new", "Hello\n\rWorld"));
    // Closing the client side ends the reply, and the window appears after that.
    server.CloseClient();
    QVERIFY(QTest::qWaitFor([&] { return presenter.Window() != nullptr; }));

    CMotdWindow* window = presenter.Window();
    QCOMPARE(window->windowTitle(), QStringLiteral("DezUzivoz MOTD"));
    QVERIFY(window->isVisible());
    QVERIFY(window->TextBox()->isReadOnly());
    QCOMPARE(window->TextBox()->toPlainText(), QStringLiteral("Hello\nWorld"));
    QCOMPARE(window->UpdateButton()->text(),
             QStringLiteral("Update available!  Click here for details."));
    QVERIFY(window->UpdateButton()->isEnabled());
    QVERIFY(window->WebWindowBox()->isEnabled());
    QCOMPARE(window->WebWindowBox()->text(), QStringLiteral("Use WebWindow for updates"));
    // The client then closes its own side.
    QVERIFY(QTest::qWaitFor([&] { return !fixture.view->Motd().IsOpen(); }));
}

void CMotdWindowTest::UpdateButtonOpensTheAddressAndAClosedWindowComesBackNew() {
    CSessionWindowFixture fixture;
    CRecordingShell shell;
    CMotdPresenter presenter(*fixture.frame, &shell, fixture.ui);
    std::vector<std::string> web;
    // The web navigator receives addresses instead of the shell when the WebWindow box is checked.
    presenter.SetWebNavigator([&web](std::string_view address) { web.emplace_back(address); });

    presenter.ShowMotd({472, "https://example.org/new", "first"});
    CMotdWindow* window = presenter.Window();
    // The first click goes to the shell and the second, with the box checked, goes to the
    // navigator, so each list holds exactly one address.
    QTest::mouseClick(window->UpdateButton(), Qt::LeftButton);
    window->WebWindowBox()->setChecked(true);
    QTest::mouseClick(window->UpdateButton(), Qt::LeftButton);
    QCOMPARE(shell.opened, std::vector<std::string>{"https://example.org/new"});
    QCOMPARE(web, std::vector<std::string>{"https://example.org/new"});

    // A second reply while it is open reuses it.
    presenter.ShowMotd({471, "", "second"});
    // A reply with an empty address disables both the button and the box.
    QCOMPARE(presenter.Window(), window);
    QCOMPARE(window->TextBox()->toPlainText(), QStringLiteral("second"));
    QCOMPARE(window->UpdateButton()->text(), QStringLiteral("No update available."));
    QVERIFY(!window->UpdateButton()->isEnabled());
    QVERIFY(!window->WebWindowBox()->isEnabled());

    window->close();
    // The pointer is cleared only after the close is handled, so the test waits for it; the next
    // ShowMotd then builds a new window.
    QVERIFY(QTest::qWaitFor([&] { return presenter.Window() == nullptr; }));
    presenter.ShowMotd({1, "", "third"});
    QVERIFY(presenter.Window() != nullptr);
    QCOMPARE(presenter.Window()->TextBox()->toPlainText(), QStringLiteral("third"));
}
