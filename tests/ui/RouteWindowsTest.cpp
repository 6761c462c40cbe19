#include "RouteWindowsTest.h"

#include "SessionFixture.h"
#include "automation/RouteWindows.h"
#include "ui/MudScreenWidget.h"
#include "ui/RouteFrame.h"
#include "ui/TickerWindow.h"

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

void AddRoutingTrigger(CZezConfig& config, const std::string& pattern, int route) {
    TriggerRec trigger;
    trigger.pattern = pattern;
    trigger.route = route;
    config.triggers.push_front(trigger);
}

QAction* FindAction(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

void CRouteWindowsTest::RoutedLineShowsInTheFrameAndItsLog() {
    CSessionWindowFixture s;
    AddRoutingTrigger(s.config, "^Guard", 2);
    CZezRouteFrame* frame = s.frame->RouteFrame(0);
    QVERIFY(frame != nullptr);
    QCOMPARE(frame->windowTitle(), QStringLiteral("RouteWinA"));
    QCOMPARE(s.frame->RouteFrame(1)->windowTitle(), QStringLiteral("RouteWinB"));

    QTemporaryDir dir;
    const QString logPath = dir.filePath("lower.log");
    frame->SetSaveFileChooser([&] { return logPath; });
    QAction* lowerLog = FindAction(frame->LogMenu(), QStringLiteral("Lower RouteWin log..."));
    QVERIFY(lowerLog != nullptr);
    lowerLog->trigger();
    QVERIFY(s.statusLines.contains("RouteWinA started LowerLog to " + logPath + "."));

    // Long enough to show that a frame never shown yet does not wrap at a placeholder width.
    const std::string yell = "Guard yells: halt! Who goes there, in the dead of the night?";
    s.Receive(yell + "\r\nplain\r\n");
    QCOMPARE(std::string(frame->Lower()->Screen().RowString(0)), yell);
    QCOMPARE(std::string(frame->Upper()->Screen().RowString(0)), std::string());
    QCOMPARE(std::string(s.view->Screen().RowString(0)), std::string("plain"));
    // The first routed line brings its frame up, once: a frame the player hid stays hidden.
    QVERIFY(frame->isVisible());
    QVERIFY(!s.frame->RouteFrame(1)->isVisible());
    frame->hide();
    s.Receive("Guard again\r\n");
    QVERIFY(!frame->isVisible());

    lowerLog->trigger();
    QVERIFY(s.statusLines.contains(QStringLiteral("RouteWinA stopped LowerLog.")));
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), QByteArray::fromStdString(yell + "\nGuard again\n"));

    // Cancel in the save dialog leaves the half without a log.
    frame->SetSaveFileChooser([] { return QString(); });
    FindAction(frame->LogMenu(), QStringLiteral("Upper RouteWin log..."))->trigger();
    QVERIFY(!s.view->Routes().IsLogging(1));
}

void CRouteWindowsTest::TickerShowsTextWhileOpenAndSendsItsInput() {
    CSessionWindowFixture s;
    CTickerWindow* ticker = s.frame->Ticker();
    s.Receive("before\r\n");
    QVERIFY(ticker->Text()->toPlainText().isEmpty());

    ticker->show();
    s.Receive("\x1b[32mgreen\x1b[0m news\r\n");
    QCOMPARE(ticker->Text()->toPlainText(), QStringLiteral("green news\n"));

    ticker->Input()->setText(QStringLiteral("say hi"));
    QTest::keyClick(ticker->Input(), Qt::Key_Return);
    QCOMPARE(s.sink.written, std::string("say hi\n"));
    QVERIFY(ticker->Input()->text().isEmpty());

    ticker->hide();
    s.Receive("after\r\n");
    QCOMPARE(ticker->Text()->toPlainText(), QStringLiteral("green news\n"));

    // With UTF-8 text the ticker shows the characters and sends what is typed as UTF-8;
    // without it bytes above 127 are stripped from what it shows, and a typed character
    // goes as its one byte.
    const QString word = QString::fromUtf8("\xd0\x9f\xd1\x80\xd0\xb8");
    for (const bool utf8 : {true, false}) {
        s.config.modern.Utf8 = utf8 ? 1 : 0;
        ticker->Text()->clear();
        s.sink.written.clear();
        ticker->show();
        s.Receive("\xd0\x9f\xd1\x80\xd0\xb8\r\n");
        QCOMPARE(ticker->Text()->toPlainText(),
                 utf8 ? word + QLatin1Char('\n') : QStringLiteral("\n"));
        ticker->Input()->setText(utf8 ? word : QStringLiteral("\u00e9"));
        QTest::keyClick(ticker->Input(), Qt::Key_Return);
        QCOMPARE(s.sink.written, std::string(utf8 ? "\xd0\x9f\xd1\x80\xd0\xb8\n" : "\xe9\n"));
        ticker->hide();
    }
}
