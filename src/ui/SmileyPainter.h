#pragma once

#include <QColor>
#include <QRect>

#include <cstdint>

class QPainter;

// Draws the picture of a smiley cell (the smiley bit of its attribute word) into rect:
// a yellow face on the given background.
void DrawSmiley(QPainter& painter, const QRect& rect, std::uint32_t attr, const QColor& back);
