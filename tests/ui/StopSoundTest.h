/*
 * Declares the two stop sound tests as QTest private slots.
 */
#pragma once

#include <QObject>

class CStopSoundTest : public QObject {
    Q_OBJECT

private slots:
    void MenuStopsThePlayerAfterTheWarning();
    void ConfigurationSheetEditsTheWarning();
};
