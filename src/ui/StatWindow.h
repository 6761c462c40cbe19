#pragma once

#include "input/StatletLayout.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

class CZezConfig;
class UiHost;

// The stat window: the statlets of the profile drawn over the stats background picture
// (black without one). It repaints at $statrefresh and, while shown, as soon as what
// the statlets show changes.
class CStatWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* TITLE = "DezUzivoz Stats";
    // How often a shown window looks for changed values.
    static constexpr int POLL_MS = 250;

    CStatWindow(const CZezConfig& config, UiHost& ui, QWidget* parent = nullptr);

    // Paints at once ($statrefresh).
    void RefreshNow();
    // The background setting changed: the picture is loaded again at the next paint.
    void ReloadBackground();
    // Repaints when the statlets would now draw something else, or over another picture.
    void RefreshIfChanged();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::vector<StatDraw> Layout() const;
    void LoadBackground();

    const CZezConfig& m_config;
    UiHost& m_ui;
    QTimer m_poll;
    // What the last paint drew.
    std::vector<StatDraw> m_painted;
    QImage m_background;
    bool m_backgroundLoaded = false;
    std::string m_backgroundName;
};
