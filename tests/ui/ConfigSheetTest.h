/*
 * Declares a QObject whose private slots QtTest runs as separate test cases.
 */
#pragma once

#include <QObject>

class CConfigSheetTest : public QObject {
    Q_OBJECT

private slots:
    void OkFromTheMenuSavesAndApplies();
    void RefusedOkStaysOpenAndCancelChangesNothing();
    void KeypadPageEditsTheNumPadKeys();
};
