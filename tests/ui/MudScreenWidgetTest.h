/*
 * Declares the Qt Test slots for the MUD screen widget: cell colours, per-cell mode, drag
 * selection and copying, UTF-8 text, sending typed and pasted text, scrollback, smooth scrolling,
 * clickable addresses, the cursor and background tiling.
 */
#pragma once

#include <QObject>

class CMudScreenWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void PaintsCellsInTheirResolvedColors();
    void PerCellModeDrawsSmileysAndHilites();
    void DragSelectsAcrossRowsAndCopiesWithOneLineBreak();
    void EightBitControlsAreCopiedAsAStandIn();
    void Utf8TextIsPaintedCopiedPastedAndTyped();
    void CommandsWithoutASelectionSayNothingIsSelected();
    void PasteAndSelectedTextGoStraightToTheServer();
    void TypedCharactersAreSentOneByOne();
    void ScrollsBackAndANewLineReturnsToLive();
    void SmoothScrollGlidesNewLinesIntoPlace();
    void ClickOnAnAddressOpensIt();
    void CursorAndPauseFrameAreDrawnOverTheText();
    void TiledBackgroundWinsOverCentred();
};
