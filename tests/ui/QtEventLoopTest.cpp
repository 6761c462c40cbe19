/*
 * Checks CQtEventLoop's three services on the test's own thread: closures posted from another
 * thread, timers keyed by an integer id, and socket watches. QTRY_ macros spin the Qt event loop
 * until a condition holds, and a further SETTLE_MS wait shows that nothing more fires.
 */
#include "QtEventLoopTest.h"

#include "platform/qt/QtEventLoop.h"

#include <QTest>
#include <QThread>

#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

namespace {

constexpr int POSTS = 200;
// Interval in milliseconds for both timers.
constexpr int TICK_MS = 2;
// Extra wait in milliseconds to catch callbacks that should no longer run.
constexpr int SETTLE_MS = 30;

} // namespace

void CQtEventLoopTest::PostedClosuresRunInOrderOnTheLoopThread() {
    CQtEventLoop loop;
    std::vector<int> order;
    bool wrongThread = false;
    QThread* loopThread = QThread::currentThread();
    std::thread worker([&] {
        for (int i = 0; i < POSTS; ++i) {
            loop.Post([&, i] {
                wrongThread = wrongThread || QThread::currentThread() != loopThread;
                order.push_back(i);
            });
        }
    });
    worker.join();
    QTRY_COMPARE(order.size(), std::size_t{POSTS});
    QVERIFY(!wrongThread);
    for (int i = 0; i < POSTS; ++i) {
        QCOMPARE(order[static_cast<std::size_t>(i)], i);
    }
}

// Timer 1 stops itself on its third tick. Timer 2 restarts id 2 with a new callback from inside
// its own, so the first callback runs once and the second keeps ticking until stopped.
void CQtEventLoopTest::TimersCanStopAndRestartThemselves() {
    CQtEventLoop loop;
    int stopping = 0;
    loop.StartTimer(1, TICK_MS, [&] {
        if (++stopping == 3) {
            loop.StopTimer(1);
        }
    });
    int first = 0;
    int second = 0;
    loop.StartTimer(2, TICK_MS, [&] {
        ++first;
        loop.StartTimer(2, TICK_MS, [&] { ++second; });
    });
    QVERIFY(loop.TimerRunning(1));
    QTRY_COMPARE(stopping, 3);
    QTRY_VERIFY(second >= 2);
    QTest::qWait(SETTLE_MS);
    QCOMPARE(stopping, 3);
    QCOMPARE(first, 1);
    QVERIFY(!loop.TimerRunning(1));
    loop.StopTimer(2);
    QVERIFY(!loop.TimerRunning(2));
}

void CQtEventLoopTest::SocketReadinessAndCloseAreReported() {
    int fds[2];
    QCOMPARE(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    CQtEventLoop loop;
    std::vector<long> reads;
    int errors = 0;
    // Reading 0 bytes means the peer closed, and unwatching then stops further callbacks; the
    // error callback is not called for this close.
    loop.WatchSocket(
        fds[0],
        [&] {
            char byte = 0;
            reads.push_back(read(fds[0], &byte, 1));
            if (reads.back() == 0) {
                loop.UnwatchSocket(fds[0]);
            }
        },
        [&] { ++errors; });
    QCOMPARE(write(fds[1], "x", 1), 1);
    QTRY_COMPARE(reads.size(), std::size_t{1});
    close(fds[1]);
    QTRY_COMPARE(reads.size(), std::size_t{2});
    QCOMPARE(reads[0], 1L);
    QCOMPARE(reads[1], 0L);
    QTest::qWait(SETTLE_MS);
    QCOMPARE(reads.size(), std::size_t{2});
    QCOMPARE(errors, 0);
    close(fds[0]);
}
