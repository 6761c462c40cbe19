/*
 * Declares the Qt Test slots for profile claims, command delivery between copies, command file
 * limits and refusals.
 */
#pragma once

#include <QObject>

class CRemoteCommandTest : public QObject {
    Q_OBJECT

private slots:
    void LocksTellWhichProfilesRun();
    void CommandReachesTheCopyOfItsProfile();
    void OnlyTheFirstLineUpToTheLimitIsTaken();
    void UnsafeCommandFileIsLeftAloneWithOneStatusLine();
    void GameTextIsSentAsItStands();
};
