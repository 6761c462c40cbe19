#include "MudScreenWidgetTest.h"
#include "QtEventLoopTest.h"

#include <QApplication>
#include <QTest>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    CQtEventLoopTest eventLoop;
    CMudScreenWidgetTest screenWidget;
    int failures = QTest::qExec(&eventLoop, argc, argv);
    failures += QTest::qExec(&screenWidget, argc, argv);
    return failures == 0 ? 0 : 1;
}
