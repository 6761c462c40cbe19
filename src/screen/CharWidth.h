#pragma once

// How many cells a code point takes on the screen: 0 for a combining mark (it joins the
// character before it), 2 for an East Asian wide or fullwidth character, 1 otherwise.
int CharCells(char32_t code);
