#pragma once

#include <QObject>
#include <QVariantAnimation>

#include <functional>

// The pixel offset of a page that scrolls smoothly: rows that moved up are first drawn
// where they were and glide to their place in a short animation.
class CSmoothScroll : public QObject {
    Q_OBJECT

public:
    static constexpr int DURATION_MS = 120;

    // repaint runs at every step of the animation.
    explicit CSmoothScroll(std::function<void()> repaint, QObject* parent = nullptr);

    // The page moved up by this many pixels; the offset never exceeds limit, so a flood
    // of lines lags behind by at most that much.
    void Add(int pixels, int limit);
    // To the final place at once.
    void Stop();
    // How far below their place the moved rows are drawn now.
    int Offset() const { return m_offset; }

private:
    std::function<void()> m_repaint;
    QVariantAnimation m_animation;
    int m_offset = 0;
};
