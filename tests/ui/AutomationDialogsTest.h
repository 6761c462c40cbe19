/*
 * Declares each private slot as one QtTest case for the automation dialogs and the options menu.
 */
#pragma once

#include <QObject>

class CAutomationDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void TriggerInAGroupIsEditedAndSaved();
    void TriggerGroupIsDeletedAfterAsking();
    void GagsAreAddedRenamedAndSaved();
    void HiliteColoursAreChosenAndSaved();
    void OptionsMenuOpensEachDialogAndIgnoresTriggers();
};
