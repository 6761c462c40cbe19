#include "InputLineWidgetTest.h"
#include "MainFrameTest.h"
#include "MudScreenWidgetTest.h"
#include "ProfileControlTest.h"
#include "ProfileWizardTest.h"
#include "QtEventLoopTest.h"
#include "RemoteCommandTest.h"
#include "SettingsDialogsTest.h"

#include <QApplication>
#include <QTest>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    CQtEventLoopTest eventLoop;
    CMudScreenWidgetTest screenWidget;
    CInputLineWidgetTest inputLine;
    CMainFrameTest mainFrame;
    CRemoteCommandTest remoteCommand;
    CProfileWizardTest profileWizard;
    CProfileControlTest profileControl;
    CSettingsDialogsTest settingsDialogs;
    int failures = 0;
    for (QObject* test : std::initializer_list<QObject*>{&eventLoop, &screenWidget, &inputLine,
                                                         &mainFrame, &remoteCommand, &profileWizard,
                                                         &profileControl, &settingsDialogs}) {
        failures += QTest::qExec(test, argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
