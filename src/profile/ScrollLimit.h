#pragma once

// The largest scrollback (ScrollLines). Every row costs about 660 bytes and a split
// scroll-back keeps a copy: 50000 rows stay near 33 MB per screen.
inline constexpr int MAX_SCROLL_LINES = 50000;
