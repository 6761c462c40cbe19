#pragma once

#include <string>
#include <string_view>

// Text the stand-in shows beyond plain colours: the 256-colour palette, a 24-bit gradient,
// and descriptions wrapped to the width a client reports.

// Both shows are at most 74 columns wide, narrower when the client reports fewer columns
// (0: not reported).

// Swatches of the xterm palette: the sixteen colours, the 6x6x6 cube and the greys, set
// with ESC [ 48;5;n m, and a line of text in palette colours (ESC [ 38;5;n m).
std::string PaletteShow(int columns);
// Bands of 24-bit colour (ESC [ 48;2;r;g;b m) and a line whose letters run through the
// hues (ESC [ 38;2;r;g;b m).
std::string TrueColourShow(int columns);
// A map of the hamlet drawn with box characters and a guest book of names in Cyrillic,
// Greek, Japanese (wide characters) and with a combining accent, all as UTF-8.
std::string Utf8MapShow();
// Plain text (lines ending CR LF) joined and wrapped again at spaces so that no line is
// longer than width characters (a longer word stands alone); lines end CR LF.
std::string WrapText(std::string_view text, int width);
