#pragma once

#include <QObject>

class CProfileControlTest : public QObject {
    Q_OBJECT

private slots:
    void StartRestoresPlacementHideModeAndAsksForTheMotd();
    void ToolBarsComeBackAsTheyWereLeft();
    void SwitchSavesTheOldProfileAndAppliesTheNewOne();
    void CloseAsksWhileConnectedThenSaves();
    void ImportedButtonsShowAtOnce();
    void StatusLinesBeforeTheWindowAreNotLost();
};
