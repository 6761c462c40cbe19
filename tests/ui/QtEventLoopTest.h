/*
 * Declares the Qt Test slots for posting, timers and socket watching on CQtEventLoop.
 */
#pragma once

#include <QObject>

class CQtEventLoopTest : public QObject {
    Q_OBJECT

private slots:
    void PostedClosuresRunInOrderOnTheLoopThread();
    void TimersCanStopAndRestartThemselves();
    void SocketReadinessAndCloseAreReported();
};
