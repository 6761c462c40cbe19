#pragma once

#include "profile/Records.h"

#include <list>
#include <string>
#include <string_view>

class SettingsStore;

// Which characters of the String variables came from server text. vars.ndx has no room
// for it, so the marks live in the settings store, one value per marked variable in the
// "{profile}-VarMarks" section: the key is "v" and the name in hex, the value a check sum
// of the text they belong to and the marked ranges ("3f2a...:0-5,9-12").
namespace variable_marks {

inline constexpr const char* SECTION_SUFFIX = "-VarMarks";

std::string Section(std::string_view profile);
std::string Key(std::string_view name);
// The stored form of one variable's marks; empty when none is marked.
std::string Encode(std::string_view value, std::string_view marks);
// The marks of value from the stored form. A form written for another text (vars.ndx cut
// a '#' or was changed outside the client) marks the whole value: what was server text
// cannot be told from the rest any more.
std::string Decode(std::string_view value, std::string_view stored);

// Replaces the profile's section with the marks of vars (the first variable of a name
// counts, as in a lookup).
void Write(SettingsStore& store, std::string_view profile, const std::list<UserVarRec>& vars);
// Gives the variables just read from vars.ndx their marks.
void Read(const SettingsStore& store, std::string_view profile, std::list<UserVarRec>& vars);

} // namespace variable_marks
