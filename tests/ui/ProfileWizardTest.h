/*
 * Declares the Qt Test slots for the profile wizard, profile dialog and tweak dialog.
 */
#pragma once

#include <QObject>

class CProfileWizardTest : public QObject {
    Q_OBJECT

private slots:
    void NextNeedsAUsableName();
    void FinishOnATakenNameShowsTheWizardAgainWithItsValues();
    void DialogTicksDefaultAndDeletes();
    void TweakedSettingsGoIntoTheNewProfile();
};
