/*
 * Runs every UI test class in one QApplication, one after another, and exits with 1 if any test
 * failed. Each class gets the same command-line arguments.
 */
#include "AutomationDialogsTest.h"
#include "AuxWindowsTest.h"
#include "ConfigSheetTest.h"
#include "GamePanelsTest.h"
#include "InputLineWidgetTest.h"
#include "ListDialogsTest.h"
#include "MainFrameTest.h"
#include "MotdWindowTest.h"
#include "MudScreenWidgetTest.h"
#include "ProfileControlTest.h"
#include "ProfileWizardTest.h"
#include "QtEventLoopTest.h"
#include "RemoteCommandTest.h"
#include "RouteWindowsTest.h"
#include "SettingsDialogsTest.h"
#include "StopSoundTest.h"
#include "WebWindowTest.h"
#include "ui/WebWindow.h"

#include <QApplication>
#include <QTest>

int main(int argc, char* argv[]) {
    // Called before the QApplication is constructed, keeping that order.
    PrepareWebEngine();
    QApplication app(argc, argv);
    CQtEventLoopTest eventLoop;
    CMudScreenWidgetTest screenWidget;
    CInputLineWidgetTest inputLine;
    CMainFrameTest mainFrame;
    CRemoteCommandTest remoteCommand;
    CProfileWizardTest profileWizard;
    CProfileControlTest profileControl;
    CListDialogsTest listDialogs;
    CConfigSheetTest configSheet;
    CAuxWindowsTest auxWindows;
    CMotdWindowTest motdWindow;
    CSettingsDialogsTest settingsDialogs;
    CAutomationDialogsTest automationDialogs;
    CRouteWindowsTest routeWindows;
    CWebWindowTest webWindow;
    CGamePanelsTest gamePanels;
    CStopSoundTest stopSound;
    int failures = 0;
    // This list, not the declaration order above, sets the order the classes run in.
    for (QObject* test : std::initializer_list<QObject*>{
             &eventLoop, &screenWidget, &inputLine, &mainFrame, &remoteCommand, &profileWizard,
             &profileControl, &listDialogs, &configSheet, &auxWindows, &motdWindow,
             &settingsDialogs, &automationDialogs, &routeWindows, &webWindow, &gamePanels,
             &stopSound}) {
        // qExec returns the count of failed tests for one object; summing lets every class run
        // even after one fails.
        failures += QTest::qExec(test, argc, argv);
    }
    // Any failure gives exit code 1, whatever the count.
    return failures == 0 ? 0 : 1;
}
