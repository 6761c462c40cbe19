/*
 * Declares the two Qt Test slots for the message-of-the-day window.
 */
#pragma once

#include <QObject>

class CMotdWindowTest : public QObject {
    Q_OBJECT

private slots:
    void ReplyFromTheServerFillsTheWindow();
    void UpdateButtonOpensTheAddressAndAClosedWindowComesBackNew();
};
