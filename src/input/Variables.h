#pragma once

#include "input/MarkedText.h"
#include "profile/Records.h"

#include <list>
#include <optional>
#include <string>
#include <string_view>

using UserVarList = std::list<UserVarRec>;

// Longest variable name that @name substitution reads.
inline constexpr std::size_t MAX_SUBSTITUTED_NAME = 19;

// The first variable of exactly that name, or nullptr.
UserVarRec* FindVariable(UserVarList& vars, std::string_view name);
const UserVarRec* FindVariable(const UserVarList& vars, std::string_view name);

// Creates the variable at the head when it is missing; a text makes it a String variable,
// no text a Numeric one holding number. A server text is inserted as data where it is used.
void SetVariable(UserVarList& vars, std::string_view name, std::optional<std::string_view> text,
                 int number, bool serverText = false);

// The @name substitution, at most MAX_EXPANSION characters.
std::string SubstituteVariables(std::string_view in, const UserVarList& vars);
// The same on a marked text: a literal @ is never a reference.
CMarkedText SubstituteVariables(const CMarkedText& in, const UserVarList& vars);
