#pragma once

#include <QMainWindow>
#include <QString>

#include <functional>

class CMudScreenWidget;
class CRouteWindows;
class CZezConfig;
class UiHost;

// A route window: an upper and a lower MudScreen that show the lines triggers route
// there, each half with a log of its own.
class CZezRouteFrame : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int DEFAULT_WIDTH = 640;
    static constexpr int DEFAULT_HEIGHT = 480;

    // frame 0 is RouteWinA (route windows 1 and 2), frame 1 RouteWinB (3 and 4).
    CZezRouteFrame(int frame, CRouteWindows& routes, const CZezConfig& config, UiHost& ui,
                   QWidget* parent = nullptr);

    CMudScreenWidget* Upper() const { return m_upper; }
    CMudScreenWidget* Lower() const { return m_lower; }
    QMenu* LogMenu() const { return m_logMenu; }
    // Asks where a log goes; an empty answer is Cancel. The default is the save dialog.
    void SetSaveFileChooser(std::function<QString()> chooser) { m_chooseFile = std::move(chooser); }

    void ToggleUpperLog() { ToggleLog(m_upperWindow); }
    void ToggleLowerLog() { ToggleLog(m_upperWindow + 1); }

private:
    void ToggleLog(int window);
    QString ChooseLogFile();

    CRouteWindows& m_routes;
    UiHost& m_ui;
    int m_upperWindow;
    CMudScreenWidget* m_upper = nullptr;
    CMudScreenWidget* m_lower = nullptr;
    QMenu* m_logMenu = nullptr;
    std::function<QString()> m_chooseFile;
};
