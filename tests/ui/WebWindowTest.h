#pragma once

#include <QObject>

class CWebWindowTest : public QObject {
    Q_OBJECT

private slots:
    void ServerTagScriptAndUpdateNoticeReachThePage();
    void OnlyWebAddressesAreOpened();
    void LinksThatLeaveTheWebAreRefused();
};
