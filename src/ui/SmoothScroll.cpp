/*
 * Animates the pixel offset of rows that have just scrolled. The offset moves from its start value
 * down to 0 in DURATION_MS, and each step calls the repaint callback. Add stacks new movement on
 * top of the current offset and restarts the animation, while Stop jumps to 0.
 */
#include "ui/SmoothScroll.h"

#include <algorithm>

CSmoothScroll::CSmoothScroll(std::function<void()> repaint, QObject* parent)
    : QObject(parent), m_repaint(std::move(repaint)) {
    m_animation.setDuration(DURATION_MS);
    // Fast at first, settling gently: a new line is readable at once.
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    // The end is always 0; only the start value changes from run to run.
    m_animation.setEndValue(0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_offset = value.toInt();
        m_repaint();
    });
}

void CSmoothScroll::Add(int pixels, int limit) {
    // For example, offset 10 plus 16 pixels with limit 20 gives 20. A negative limit clamps to 0.
    const int start = std::clamp(m_offset + pixels, 0, std::max(limit, 0));
    m_animation.stop();
    m_offset = start;
    // A start of 0 means no animation runs and no repaint is asked for.
    if (start == 0) {
        return;
    }
    m_animation.setStartValue(start);
    m_animation.start();
}

void CSmoothScroll::Stop() {
    m_animation.stop();
    if (m_offset != 0) {
        m_offset = 0;
        // Repaints only when the rows were actually displaced.
        m_repaint();
    }
}
