#pragma once

#include "sidechannel/PanelRules.h"

#include <QPixmap>
#include <QWidget>

class CZezConfig;
class UiHost;

// The map: the latest grid from the client server drawn over the map background; a left
// click zooms in on the middle of the grid and the next one back out.
class CMapWindow : public QWidget {
    Q_OBJECT

public:
    CMapWindow(const SidePanelState& panels, const CZezConfig& config, UiHost& ui,
               QWidget* parent = nullptr);

    bool Zoomed() const { return m_view.zoomed; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void LoadBackground();

    const SidePanelState& m_panels;
    const CZezConfig& m_config;
    UiHost& m_ui;
    MapView m_view;
    QPixmap m_background;
    bool m_backgroundTried = false;
};
