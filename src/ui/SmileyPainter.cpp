/*
 * Draws a smiley cell. First the cell is filled with the background. Then a yellow circle is drawn
 * in the largest square that fits, less a margin. CFace draws the eyes and mouth in unit
 * coordinates inside that square. The attribute bits choose a wink and one mouth: frown first,
 * then grin, gasp and cross. Otherwise the mouth is a plain smile, with an optional tongue.
 */
#include "ui/SmileyPainter.h"

#include "screen/Attributes.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

const QColor FACE(255, 220, 0);
const QColor OUTLINE(96, 64, 0);
const QColor TONGUE(220, 40, 40);

// Features are placed in a unit square (0..1 both ways) scaled to the face.
constexpr double EYE_Y = 0.36;
constexpr double LEFT_EYE_X = 0.34;
constexpr double RIGHT_EYE_X = 0.66;
// Like the other sizes, this is a fraction of the face's side, not a pixel count.
constexpr double EYE_RADIUS = 0.07;
constexpr double MOUTH_LEFT = 0.28;
constexpr double MOUTH_RIGHT = 0.72;
constexpr double MOUTH_Y = 0.62;
constexpr double MOUTH_CURVE = 0.16;
constexpr double GASP_RADIUS = 0.11;
constexpr double CROSS_HALF = 0.1;
// In pixels: one pixel between the face and each edge of the cell along its shorter side.
constexpr double MARGIN = 1.0;
constexpr int MIN_PEN = 1;
// The outline pen is side / 12 pixels, but never under 1. A 14-pixel face gets 1, and a 30-pixel
// face gets 2.
constexpr int PEN_DIVISOR = 12;

class CFace {
public:
    CFace(QPainter& painter, const QRectF& box) : m_painter(painter), m_box(box) {}

    // Maps a unit point into the box. With a box of left 10 and width 20, x = 0.5 gives 20.
    QPointF At(double x, double y) const {
        return {m_box.left() + x * m_box.width(), m_box.top() + y * m_box.height()};
    }
    // Uses the width only, which is correct because the box is always square.
    double Scale(double d) const { return d * m_box.width(); }

    void Eye(double x) {
        m_painter.setBrush(OUTLINE);
        m_painter.drawEllipse(At(x, EYE_Y), Scale(EYE_RADIUS), Scale(EYE_RADIUS));
    }
    void ClosedEye(double x) {
        // A straight line as wide as an open eye, drawn with the outline pen.
        m_painter.drawLine(At(x - EYE_RADIUS, EYE_Y), At(x + EYE_RADIUS, EYE_Y));
    }
    // A mouth curving down (positive bend, a smile) or up (negative, a frown).
    void Mouth(double bend, bool filled) {
        // The middle control point lies bend below the mouth line. Screen y grows downward, so a
        // positive bend curves toward the chin.
        QPainterPath path(At(MOUTH_LEFT, MOUTH_Y));
        path.quadTo(At(0.5, MOUTH_Y + bend), At(MOUTH_RIGHT, MOUTH_Y));
        if (filled) {
            // Closing the path adds a straight top edge, which turns the curve into a filled open
            // mouth.
            path.closeSubpath();
            m_painter.setBrush(OUTLINE);
        } else {
            m_painter.setBrush(Qt::NoBrush);
        }
        m_painter.drawPath(path);
    }
    void Gasp() {
        m_painter.setBrush(OUTLINE);
        // Centred half a radius below the mouth line.
        m_painter.drawEllipse(At(0.5, MOUTH_Y + GASP_RADIUS / 2), Scale(GASP_RADIUS),
                              Scale(GASP_RADIUS));
    }
    void Cross() {
        // Two diagonals through one centre, forming an X in place of the mouth.
        const double y = MOUTH_Y + CROSS_HALF / 2;
        m_painter.drawLine(At(0.5 - CROSS_HALF, y - CROSS_HALF),
                           At(0.5 + CROSS_HALF, y + CROSS_HALF));
        m_painter.drawLine(At(0.5 - CROSS_HALF, y + CROSS_HALF),
                           At(0.5 + CROSS_HALF, y - CROSS_HALF));
    }
    void Tongue() {
        m_painter.setBrush(TONGUE);
        // Placed right of centre and below the smile curve, so it shows under the mouth.
        m_painter.drawEllipse(At(0.56, MOUTH_Y + MOUTH_CURVE * 0.6), Scale(0.08), Scale(0.1));
    }

private:
    QPainter& m_painter;
    QRectF m_box;
};

} // namespace

void DrawSmiley(QPainter& painter, const QRect& rect, std::uint32_t attr, const QColor& back) {
    // Saving and restoring keeps this pen, brush and antialiasing from affecting the rest of the
    // row.
    painter.save();
    painter.fillRect(rect, back);
    painter.setRenderHint(QPainter::Antialiasing);
    // For example, a 16 x 14 rect gives side 12, and the box is placed 2 pixels from the left and
    // 1 from the top.
    const double side = std::min(rect.width(), rect.height()) - 2 * MARGIN;
    const QRectF box(rect.left() + (rect.width() - side) / 2,
                     rect.top() + (rect.height() - side) / 2, side, side);
    painter.setPen(QPen(OUTLINE, std::max(MIN_PEN, static_cast<int>(side) / PEN_DIVISOR)));
    painter.setBrush(FACE);
    painter.drawEllipse(box);

    CFace face(painter, box);
    // A wink closes the left eye only; the right eye is always open.
    if (attr & ATTR_SMILEY_WINK) {
        face.ClosedEye(LEFT_EYE_X);
    } else {
        face.Eye(LEFT_EYE_X);
    }
    face.Eye(RIGHT_EYE_X);
    // Only the first matching bit picks the mouth. A tongue is drawn only with the default smile.
    if (attr & ATTR_SMILEY_FROWN) {
        face.Mouth(-MOUTH_CURVE, false);
    } else if (attr & ATTR_SMILEY_GRIN) {
        face.Mouth(MOUTH_CURVE * 1.5, true);
    } else if (attr & ATTR_SMILEY_GASP) {
        face.Gasp();
    } else if (attr & ATTR_SMILEY_CROSS) {
        face.Cross();
    } else {
        face.Mouth(MOUTH_CURVE, false);
        if (attr & ATTR_SMILEY_TONGUE) {
            face.Tongue();
        }
    }
    painter.restore();
}
