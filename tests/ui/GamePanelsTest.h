/*
 * Declares the game panels test class; QtTest runs each private slot as one test case, in the
 * order declared.
 */
#pragma once

#include <QObject>

class CGamePanelsTest : public QObject {
    Q_OBJECT

private slots:
    void TextPanelsShowWhatTheServerSends();
    void PanelTextFollowsTheWindowsWidth();
    void BoardClicksSendTheirRequests();
    void IdentificationAndHelpListsFollowTheServer();
    void ServerFilesAndEditorSendTheirRequests();
    void MapZoomsAndPaintsCellColours();
    void FrameListsThePanelsAndAMessageBoxNeverStacks();
};
