#pragma once

#include "automation/SoundPlayback.h"

#include <string_view>

class QWidget;

// The warning before the external sound player is ended: OK, a choice not to be reminded
// again, or Cancel (the default, which leaves the player running).
StopWarningAnswer AskStopSoundWarning(QWidget* parent, std::string_view text,
                                      std::string_view caption);

// The label of the choice not to be reminded again.
inline constexpr const char* DONT_REMIND_LABEL = "&Don't remind me again";
