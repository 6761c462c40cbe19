#include "MudScreenWidgetTest.h"
#include "ProfileWizardTest.h"
#include "QtEventLoopTest.h"

#include <QApplication>
#include <QTest>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    CQtEventLoopTest eventLoop;
    CMudScreenWidgetTest screenWidget;
    CProfileWizardTest profileWizard;
    int failures = QTest::qExec(&eventLoop, argc, argv);
    failures += QTest::qExec(&screenWidget, argc, argv);
    failures += QTest::qExec(&profileWizard, argc, argv);
    return failures == 0 ? 0 : 1;
}
