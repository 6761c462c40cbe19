/*
 * Declares the Qt Test case for the session main frame; Qt Test runs each of its private slots as
 * a separate test function.
 */
#pragma once

#include <QObject>

class CMainFrameTest : public QObject {
    Q_OBJECT

private slots:
    void TitleMenusAndPanes();
    void CustomButtonsRunAndEdit();
    void TicButtonFollowsTheCounter();
    void SplitScrollPaneHoldsAStillCopy();
    void MultiSendSendsTheBlockAsTyped();
    void HistoryListLeavesPasswordsOut();
    void FontsComeFromTheProfileAndChangeThroughTheMenu();
    void FontsMapBothWays();
    void SettingsStoresKeepSectionsOfValues();
};
