/*
 * Declares the four settings dialog tests as private slots, which QTest runs in declaration order.
 */
#pragma once

#include <QObject>

class CSettingsDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void ActivitySoundsAreChosenPlayedAndSaved();
    void ColorsShowAtOnceAndAreSavedOrTakenBack();
    void InfoShowsTheCountersAndCompression();
    void KeyDialogsSaveTheirFilesWhenAccepted();
};
