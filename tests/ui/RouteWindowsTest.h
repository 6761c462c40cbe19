/*
 * Declares the route window and ticker tests as QTest private slots.
 */
#pragma once

#include <QObject>

class CRouteWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void RoutedLineShowsInTheFrameAndItsLog();
    void TickerShowsTextWhileOpenAndSendsItsInput();
};
