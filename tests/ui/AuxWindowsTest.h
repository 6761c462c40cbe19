/*
 * Declares each private slot as one QtTest case for the stat window and event tracker.
 */
#pragma once

#include <QObject>

class CAuxWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void StatWindowDrawsBarsInTheirColours();
    void StatWindowRepaintsAtStatRefreshAndOnChanges();
    void StatWindowDrawsOverItsBackgroundPicture();
    void EventTrackerListsEventsAfterEachTick();
};
