#pragma once

#include "screen/ColorResolve.h"
#include "screen/RenderRuns.h"

#include <QColor>
#include <QFont>
#include <QRect>

class CMudScreen;
class QPainter;

// Everything that stays the same while one frame is painted.
struct CRenderOptions {
    CRunOptions runs;
    QFont font;
    QFont urlFont;
    int chWidth = 1;
    int chHeight = 1;
    int ascent = 0;
};

// Extra width of a smiley picture beyond its cell; later cells of the row move right.
inline constexpr int SMILEY_EXTRA_WIDTH = 8;

inline QColor ToQColor(const Rgb& rgb) {
    return QColor(rgb.r, rgb.g, rgb.b);
}

// Draws the non-empty cells of the page that meet area (pixels of the page). The area
// must already show the background: empty cells are not drawn.
void PaintScreenCells(QPainter& painter, const CMudScreen& screen, const CRenderOptions& options,
                      const QRect& area);
