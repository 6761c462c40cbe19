#pragma once

#include "screen/ScreenListener.h"
#include "ui/BackgroundPicture.h"
#include "ui/ScreenPainter.h"
#include "ui/SmoothScroll.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <functional>

class CMudScreen;
class CZezConfig;

class UiHost;

// The window of a CMudScreen: paints the page of its buffer, scrolls back through it,
// selects, copies, pastes and saves text, opens addresses, and (on the Main MudScreen)
// sends typed characters straight to the server.
class CMudScreenWidget : public QAbstractScrollArea, public ScreenListener {
    Q_OBJECT

public:
    CMudScreenWidget(CMudScreen& screen, const CZezConfig& config, UiHost& ui,
                     QWidget* parent = nullptr);
    ~CMudScreenWidget() override;

    CMudScreen& Screen() { return m_screen; }

    // The terminal font; the cell size follows it.
    void SetTerminalFont(const QFont& font);
    // The main window's Options menu, shown on a middle click.
    void SetOptionsMenu(QMenu* menu) { m_optionsMenu = menu; }
    // Replaceable for tests: opening an address, choosing the file to save to.
    void SetUrlOpener(std::function<bool(const QString&)> opener) { m_openUrl = std::move(opener); }
    void SetSaveFileChooser(std::function<QString()> chooser) {
        m_chooseSaveFile = std::move(chooser);
    }
    // The background settings changed: the picture is loaded again at the next paint.
    void ReloadBackground();

    // The commands of the popup and Edit menus.
    void CopySelection();
    void SelectAll();
    void PasteToMud(bool lineEnd);
    void SelectedToMud(bool lineEnd);
    void SaveSelection();
    void ClearScreen();
    void RefreshScreen();

    // The page cell under a point of the viewport, as a buffer row and column.
    QPoint CellAt(const QPoint& pos) const;
    QRect CellRect(int pageRow, int pageCol) const;

    QSize sizeHint() const override;
    // How far below their place the rows of a smooth scroll are drawn now (0 at rest).
    int SmoothScrollOffset() const { return m_smooth.Offset(); }

    // ScreenListener
    void ScreenInvalidateRow(int pageRow) override;
    void ScreenInvalidateAll() override;
    void ScreenScrollUp(int rows, int top, int bottom, bool smooth) override;
    void ScreenUpdateNow() override;
    void ScreenScrollBar(int maxRow, int position) override;
    void ScreenPauseFrame(bool on, bool filled) override;
    void ScreenVisualBell() override;
    void ScreenCursorChanged() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void OnScrollAction(int action);
    // Joins an area to the next frame's repaint; frames are at least FRAME_MS apart, so a
    // flood of lines costs one paint per frame however many rows it moves.
    void InvalidateForFrame(const QRect& area);
    void PaintBackground(QPainter& painter, const QRect& area);
    void PaintOverlays(QPainter& painter);
    // The page's cells, the band of a smooth scroll drawn at its offset.
    void PaintCells(QPainter& painter, const QRect& area);
    QRect SmoothBand() const;
    CRenderOptions RenderOptions() const;
    void RelayoutScreen();
    bool OpenUrlAt(int row, int col);

    CMudScreen& m_screen;
    const CZezConfig& m_config;
    UiHost& m_ui;
    QFont m_font;
    QFont m_urlFont;
    int m_ascent = 0;
    QPointer<QMenu> m_optionsMenu;
    std::function<bool(const QString&)> m_openUrl;
    std::function<QString()> m_chooseSaveFile;

    CBackgroundPicture m_bgPicture;
    QImage m_bgComposed;
    bool m_echoPaste = true;
    bool m_pauseFrame = false;
    bool m_bellShown = false;
    QTimer m_bellTimer;
    // Set while the model changes the scroll bar, so its signals are not taken as the
    // user's.
    bool m_settingScrollBar = false;
    CSmoothScroll m_smooth;
    // The page rows [top, bottom) that the smooth scroll moves.
    int m_smoothTop = 0;
    int m_smoothBottom = 0;
    // The area waiting for the next frame, the timer that asks for its paint, and the
    // time since the last paint.
    QRect m_frameDirty;
    QTimer m_frameTimer;
    QElapsedTimer m_sinceFrame;
};
