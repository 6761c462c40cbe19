/*
 * Declares the Qt Test case whose private slots each run one check of the list-editing dialogs.
 */
#pragma once

#include <QObject>

class CListDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void AliasNewApplyCloseWritesTheFile();
    void VariableTypedNumericIsSavedWhenEscapeCloses();
    void StatletRenamedAndEditedIsSaved();
    void EventsRefuseADuplicateAndDeleteAfterAsking();
    void OptionsMenuOpensEachDialog();
};
