/*
 * Declares the Qt Test slots for CProfileControl: startup placement and hide mode, toolbar state,
 * profile switching, per-profile windows, closing, imports and early status lines.
 */
#pragma once

#include <QObject>

class CProfileControlTest : public QObject {
    Q_OBJECT

private slots:
    void StartRestoresPlacementHideModeAndAsksForTheMotd();
    void ToolBarsComeBackAsTheyWereLeft();
    void SwitchSavesTheOldProfileAndAppliesTheNewOne();
    void OtherWindowsKeepTheirPlacePerProfile();
    void CloseAsksWhileConnectedThenSaves();
    void ImportedButtonsShowAtOnce();
    void StatusLinesBeforeTheWindowAreNotLost();
};
