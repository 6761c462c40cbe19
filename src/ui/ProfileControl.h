#pragma once

#include "profile/FramePlacement.h"
#include "profile/Profiles.h"

#include <QObject>

class CChildView;
class CMainFrame;
class CQtInstances;
class CQtUiHost;
class CZezConfig;
class QMenu;
class SettingsStore;
struct ImportCommand;

// The main window's side of profiles: its placement per profile, the profile switch,
// the questions and saving on close, and the Import menu.
class CProfileControl : public QObject {
    Q_OBJECT

public:
    CProfileControl(CMainFrame& frame, CChildView& view, CZezConfig& config, CQtUiHost& ui,
                    SettingsStore& store, CQtInstances& instances);

    // "&Profiles..." and the Import menu, in front of the file menu's last entry (Exit).
    void AddMenus(QMenu* fileMenu);
    // Restores placement, hide mode and always-on-top of the current profile and shows
    // the window accordingly.
    void ShowFrame();
    void SavePlacement();
    // "&Profiles...": another profile while running.
    void SwitchProfile();
    void Import(const ImportCommand& command);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyAlwaysOnTop();
    // The window after settings that change how it looks were read.
    void ReapplyWindow();
    bool ConfirmClose();

    CMainFrame& m_frame;
    CChildView& m_view;
    CZezConfig& m_config;
    CQtUiHost& m_ui;
    SettingsStore& m_store;
    CQtInstances& m_instances;
    CProfileDirectory m_dir;
    // Kept as read: the window Part that toggles the hidden state uses it.
    int m_hideMode = 0;
};
