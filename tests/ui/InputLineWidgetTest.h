/*
 * Declares the input line test class; QtTest runs each private slot as a test, and the _data slot
 * feeds rows to its namesake.
 */
#pragma once

#include <QObject>

class CInputLineWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void KeysReachTheModelAndTheServer_data();
    void KeysReachTheModelAndTheServer();
    void HistoryRecallThroughTheKeys();
    void ServerEchoRequestsMaskAndUnmask();
    void PageKeysScrollTheScreen();
    void PasteKeepsTheFirstLine();
    void Utf8TextIsTypedEditedAndSent();
};
