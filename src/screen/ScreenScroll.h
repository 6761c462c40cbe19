#pragma once

// What the user asks of the view of a screen: a page or a line back or forward through
// what has scrolled off, or pausing and resuming the live output.
enum class ScreenScroll { PageBack, PageForward, LineBack, LineForward, TogglePause };
