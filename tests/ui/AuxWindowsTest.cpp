/*
 * Checks the stat window by grabbing its pixels, and the event tracker by reading its list rows.
 * Stat bars are built by Bar over the variable hp, which SetHp changes between grabs, so a new
 * grab shows each change. CPaintCounter counts paint events to check that repaints follow a stat
 * refresh or a variable change, and do not happen when nothing changed. CRecordingUi collects
 * message boxes, such as the one shown for an unloadable background picture. The event tracker
 * test drives the session's seconds timer by hand and reads the list after each tick.
 */
#include "AuxWindowsTest.h"

#include "SessionFixture.h"
#include "input/Variables.h"
#include "platform/UiHost.h"
#include "ui/EventTracker.h"
#include "ui/StatWindow.h"

#include <QListWidget>
#include <QTemporaryDir>

namespace {

const QColor BLACK(0, 0, 0);
const QColor FRAME_GREY(128, 128, 128);
const QColor BAR_RED(250, 10, 10);
const QColor BAR_GREEN(10, 250, 10);

// Records each message box as "caption: text" and drops status lines.
class CRecordingUi : public UiHost {
public:
    void StatusLine(std::string_view) override {}
    void MessageBox(std::string_view text, std::string_view caption) override {
        boxes.push_back(std::string(caption) + ": " + std::string(text));
    }
    std::vector<std::string> boxes;
};

// Counts the paints a widget gets.
class CPaintCounter : public QObject {
public:
    explicit CPaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    // Returns the base filter's result, so counted paint events still reach the widget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
    int paints = 0;
};

// A bar named hp that ranges from "0" to "100", taking its current value and label from the
// variable @hp.
StatletRec Bar(int type, int x, int y) {
    StatletRec statlet;
    statlet.type = type;
    statlet.name = "hp";
    statlet.x = x;
    statlet.y = y;
    statlet.min = "0";
    statlet.max = "100";
    statlet.cur = "@hp";
    statlet.format = "@hp";
    return statlet;
}

void SetHp(CZezConfig& config, int value) {
    SetVariable(config.vars, "hp", std::nullopt, value);
}

// qFatal stops the whole run, since every pixel check after an unexposed window would be
// meaningless.
void ShowAndWait(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        qFatal("the window was never shown");
    }
}

} // namespace

void CAuxWindowsTest::StatWindowDrawsBarsInTheirColours() {
    CZezConfig config;
    CRecordingUi ui;
    config.statlets = {Bar(StatletRec::TYPE_HORIZ_BAR, 10, 10),
                       Bar(StatletRec::TYPE_VERT_BAR, 150, 10)};
    // 50 of 0 to 100 fills half of each bar.
    SetHp(config, 50);
    CStatWindow window(config, ui);
    QCOMPARE(window.windowTitle(), QStringLiteral("DezUzivoz Stats"));
    ShowAndWait(window);

    QImage image = window.grab().toImage();
    QCOMPARE(image.pixelColor(5, 5), BLACK);
    // Horizontal: frame from (10, 13), 29 green pixels from (11, 14) at 50 percent.
    QCOMPARE(image.pixelColor(10, 13), FRAME_GREY);
    QCOMPARE(image.pixelColor(11, 14), BAR_GREEN);
    QCOMPARE(image.pixelColor(39, 21), BAR_GREEN);
    QCOMPARE(image.pixelColor(40, 18), BLACK);
    // Vertical: 22 pixels up from the frame's bottom.
    QCOMPARE(image.pixelColor(150, 10), FRAME_GREY);
    QCOMPARE(image.pixelColor(154, 52), BAR_GREEN);
    QCOMPARE(image.pixelColor(154, 32), BAR_GREEN);
    QCOMPARE(image.pixelColor(154, 31), BLACK);

    // At 10 the bars turn red and shrink: the horizontal fill now ends after x = 15, and the
    // vertical fill starts at y = 50.
    SetHp(config, 10);
    image = window.grab().toImage();
    QCOMPARE(image.pixelColor(11, 14), BAR_RED);
    QCOMPARE(image.pixelColor(15, 14), BAR_RED);
    QCOMPARE(image.pixelColor(16, 14), BLACK);
    QCOMPARE(image.pixelColor(154, 50), BAR_RED);
    QCOMPARE(image.pixelColor(154, 49), BLACK);

    // Max equal to min draws the frame and no bar.
    config.statlets.front().max = "0";
    image = window.grab().toImage();
    QCOMPARE(image.pixelColor(10, 13), FRAME_GREY);
    QCOMPARE(image.pixelColor(11, 14), BLACK);
}

// The fixture hook sets up the statlet and hp before the session window is built. The window stays
// hidden until its menu action is triggered.
void CAuxWindowsTest::StatWindowRepaintsAtStatRefreshAndOnChanges() {
    CSessionWindowFixture fixture("alpha", QString(), [](CZezConfig& config) {
        config.statlets = {Bar(StatletRec::TYPE_HORIZ_BAR, 10, 10)};
        SetHp(config, 50);
    });
    CStatWindow* window = fixture.frame->StatWindow();
    QVERIFY(!window->isVisible());
    QAction* toggle = fixture.frame->FindAction(QStringLiteral("&Stat Window"));
    QVERIFY(toggle != nullptr);
    toggle->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Pending paints from showing the window are flushed first, so the counter sees only the
    // paints the test causes.
    QCoreApplication::processEvents();

    CPaintCounter counter(window);
    fixture.view->SendInputText("$statrefresh", false, false);
    // The $statrefresh command repaints at once, before the call returns.
    QCOMPARE(counter.paints, 1);

    // Nothing changed: no paint.
    window->RefreshIfChanged();
    QTest::qWait(CStatWindow::POLL_MS * 2);
    QCOMPARE(counter.paints, 1);

    fixture.view->SendInputText("$var hp 10", false, false);
    // The variable change is noticed by polling, so the repaint is awaited for up to four poll
    // periods.
    QTRY_COMPARE_WITH_TIMEOUT(counter.paints, 2, CStatWindow::POLL_MS * 4);
    QCOMPARE(window->grab().toImage().pixelColor(11, 14), BAR_RED);

    toggle->trigger();
    QVERIFY(!window->isVisible());
}

// The background picture is a 20 by 20 blue square saved to a temporary folder. The bar drawn at
// the origin with hp at its maximum must cover part of it.
void CAuxWindowsTest::StatWindowDrawsOverItsBackgroundPicture() {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("stats.png"));
    QImage blue(20, 20, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 200));
    QVERIFY(blue.save(picture));

    CZezConfig config;
    CRecordingUi ui;
    config.StatsBg = picture.toStdString();
    config.statlets = {Bar(StatletRec::TYPE_HORIZ_BAR, 0, 0)};
    SetHp(config, 100);
    CStatWindow window(config, ui);
    ShowAndWait(window);
    QImage image = window.grab().toImage();
    // The picture at the top left corner, the bar over it, black beyond it.
    QCOMPARE(image.pixelColor(5, 1), QColor(0, 0, 200));
    QCOMPARE(image.pixelColor(5, 5), BAR_GREEN);
    QCOMPARE(image.pixelColor(25, 1), BLACK);

    // Another picture named: the shown window notices and paints without it.
    CPaintCounter counter(&window);
    config.StatsBg = dir.filePath(QStringLiteral("missing.png")).toStdString();
    QTRY_VERIFY(counter.paints > 0);
    // Exactly one message box is shown for the missing picture, not one per paint.
    QTRY_COMPARE(ui.boxes.size(), std::size_t{1});
    image = window.grab().toImage();
    QCOMPARE(image.pixelColor(5, 1), BLACK);
    QCOMPARE(ui.boxes[0], std::string("Error...: Unable to load stats background bitmap."));
}

// Three events cover counting down, being disabled, and a one-shot event with one second left.
void CAuxWindowsTest::EventTrackerListsEventsAfterEachTick() {
    CSessionWindowFixture fixture;
    EventRec counting;
    counting.name = "heal";
    counting.cycleSecs = "3";
    counting.timeLeft = 3;
    counting.reaction.clear();
    EventRec frozen = counting;
    frozen.name = "frozen";
    frozen.disabled = 1;
    EventRec once = counting;
    once.name = "once";
    once.repeat = 0;
    once.timeLeft = 1;
    fixture.config.events = {counting, frozen, once};

    CEventTracker* tracker = fixture.frame->EventTracker();
    QCOMPARE(tracker->windowTitle(), QStringLiteral("DezUzivoz Event Tracker"));
    fixture.frame->FindAction(QStringLiteral("Event &Tracker"))->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(tracker));
    const auto lines = [tracker] {
        QStringList texts;
        for (int row = 0; row < tracker->List()->count(); ++row) {
            texts << tracker->List()->item(row)->text();
        }
        return texts;
    };
    QCOMPARE(lines(), QStringList({"Event: heal\tTime Left: 3", "Event: frozen(disabled)",
                                   "Event: once\tTime Left: 1"}));

    // One seconds tick counts heal from 3 to 2. It leaves the disabled event alone and turns the
    // one-shot's last second into "timed out".
    fixture.view->Timers().OnTimer(CSessionTimers::SECONDS_TIMER);
    QCOMPARE(lines(), QStringList({"Event: heal\tTime Left: 2", "Event: frozen(disabled)",
                                   "Event: once(timed out)"}));

    // The last event gone: the next tick empties the list.
    fixture.config.events.clear();
    // The list is rebuilt from the configuration on each tick, so an empty event list leaves no
    // rows.
    fixture.view->Timers().OnTimer(CSessionTimers::SECONDS_TIMER);
    QCOMPARE(tracker->List()->count(), 0);
}
