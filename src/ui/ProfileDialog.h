#pragma once

#include "profile/ProfileDialogModel.h"

#include <QDialog>

#include <optional>
#include <string>

class CZezConfig;
class Instances;
class QCheckBox;
class QListWidget;
class QPushButton;
class SettingsStore;
class UiHost;

// "DezUzivoz Profile Selection": the widgets over CProfileDialogModel.
class CProfileDialog : public QDialog {
    Q_OBJECT

public:
    CProfileDialog(CProfileDialogModel& model, const CProfileDirectory& dir,
                   const CZezConfig& current, UiHost& ui, QWidget* parent = nullptr);

    QListWidget* List() const { return m_list; }
    QCheckBox* DefaultBox() const { return m_default; }
    QPushButton* ExitButton() const { return m_exit; }

private:
    void Refill();
    void OnSelect();
    void OnNew();
    void OnDelete();

    CProfileDialogModel& m_model;
    const CProfileDirectory& m_dir;
    const CZezConfig& m_current;
    UiHost& m_ui;
    QListWidget* m_list = nullptr;
    QCheckBox* m_default = nullptr;
    QPushButton* m_exit = nullptr;
};

// What choosing a profile needs.
struct ProfileChooser {
    const CProfileDirectory& dir;
    const CZezConfig& current; // its profile, when set, is the one this copy runs
    UiHost& ui;
    Instances* instances;
    SettingsStore* store;
};

// The profile dialog as at start and on a switch: the automatic choice, the dialog, or
// the wizard when profiles.cfg cannot be read. The chosen profile; nullopt: "&Exit".
std::optional<std::string> PickProfile(QWidget* parent, const ProfileChooser& chooser);
