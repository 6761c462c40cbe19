#pragma once

#include "profile/FramePlacement.h"
#include "profile/Profiles.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class CChildView;
class CMainFrame;
class CQtInstances;
class CQtUiHost;
class CZezConfig;
class QMenu;
class QToolBar;
class SettingsStore;
struct ImportCommand;

// The main window's side of profiles: its placement per profile, the profile switch,
// the questions and saving on close, and the Import menu.
class CProfileControl : public QObject {
    Q_OBJECT

public:
    CProfileControl(CMainFrame& frame, CChildView& view, CZezConfig& config, CQtUiHost& ui,
                    SettingsStore& store, CQtInstances& instances);

    // "&Profiles...", "Always profile on startup." and the Import menu, in front of the
    // file menu's last entry (Exit); "Toggle&Hide" in the view menu.
    void AddMenus(QMenu* fileMenu);
    // Where the message-of-the-day client starts its connection; none set: nothing starts.
    void SetMotdStarter(std::function<void()> start) { m_startMotd = std::move(start); }
    // Runs after another profile or a general configuration was read in, for the parts
    // of the window that follow the settings outside the view and the frame.
    void SetSettingsApplied(std::function<void()> apply) { m_settingsApplied = std::move(apply); }
    // The window comes up for the loaded profile: placement, hide mode, always-on-top,
    // then the message of the day when the profile asks for it.
    void StartSession();
    // Restores placement, hide mode and always-on-top of the current profile and shows
    // the window accordingly.
    void ShowFrame();
    void SavePlacement();
    // "&Profiles...": another profile while running.
    void SwitchProfile();
    void Import(const ImportCommand& command);
    // "&Config...": the configuration sheet; once accepted, its settings take effect at once.
    void EditConfiguration();
    // Between the full view and the hidden view (menus, tool bars and status bar hidden).
    void ToggleHide();
    bool Hidden() const { return m_hideMode != 0; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyAlwaysOnTop();
    void ApplyHideMode();
    // The session after its settings were read or edited: scrollback, timers, input line.
    void ApplySessionSettings();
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
    // 0: full view; otherwise the hidden view. Saved with the placement.
    int m_hideMode = 0;
    // The tool bars that the hidden view took away, to come back with the full view.
    QList<QPointer<QToolBar>> m_hiddenBars;
    // The tool bars and docks as they were just before the hidden view.
    QByteArray m_fullViewState;
    std::function<void()> m_startMotd;
    std::function<void()> m_settingsApplied;
};
