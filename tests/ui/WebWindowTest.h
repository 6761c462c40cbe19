/*
 * Declares the web window tests; QTest calls init before each of them.
 */
#pragma once

#include <QObject>

class CWebWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void ServerTagScriptAndUpdateNoticeReachThePage();
    void OnlyWebAddressesAreOpened();
    void LinksThatLeaveTheWebAreRefused();
};
