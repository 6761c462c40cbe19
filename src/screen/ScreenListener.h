#pragma once

// What a screen tells the widget that paints it. Every call only asks for painting;
// the model is already up to date when it is made. All have empty defaults so that a
// screen without a window needs no listener.
class ScreenListener {
public:
    virtual ~ScreenListener() = default;

    // A page row's cells changed.
    virtual void ScreenInvalidateRow(int /*pageRow*/) {}
    // Everything must be painted again (clears, rebuilds, scrolling back).
    virtual void ScreenInvalidateAll() {}
    // The band of page rows [top, bottom) moved up by this many rows.
    virtual void ScreenScrollUp(int /*rows*/, int /*top*/, int /*bottom*/, bool /*smooth*/) {}
    // Paint what is invalid now rather than later.
    virtual void ScreenUpdateNow() {}
    // The vertical scroll bar's range is 0 .. maxRow, its thumb at position.
    virtual void ScreenScrollBar(int /*maxRow*/, int /*position*/) {}
    // The pause frame (on: red, off: the background colour); filled covers the window.
    virtual void ScreenPauseFrame(bool /*on*/, bool /*filled*/) {}
    // The visual bell: fill the window red, then repaint it.
    virtual void ScreenVisualBell() {}
    // The text cursor was shown or hidden.
    virtual void ScreenCursorChanged() {}
};
