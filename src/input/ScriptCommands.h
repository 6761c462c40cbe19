#pragma once

#include "input/ScriptState.h"

#include <cstddef>
#include <span>
#include <string_view>

class CCommandPipeline;

// One script command: its keyword and what runs it. A handler returns how many characters
// of the argument it consumed.
struct ScriptKeyword {
    const char* keyword;
    int (*run)(CCommandPipeline& pipeline, const ScriptArgs& args, ScriptState& state);
};

// The keywords in the order they are tried.
std::span<const ScriptKeyword> ScriptKeywords();

// The rest of the argument's first line and the run of line ends after it.
int DefaultConsumption(std::string_view argument);
// The argument without its leading space, tab, CR, LF, VT and FF.
std::string_view SkipBlanks(std::string_view argument);
// Equality without regard to letter case.
bool EqualsNoCase(std::string_view a, std::string_view b);

// The variable commands.
int RunVar(CCommandPipeline& pipeline, const ScriptArgs& args, ScriptState& state);
int RunUnvar(CCommandPipeline& pipeline, const ScriptArgs& args, ScriptState& state);
int RunVarAdd(CCommandPipeline& pipeline, const ScriptArgs& args, ScriptState& state);
int RunVarSub(CCommandPipeline& pipeline, const ScriptArgs& args, ScriptState& state);
int RunVarMult(CCommandPipeline& pipeline, const ScriptArgs& args, ScriptState& state);
int RunVarDiv(CCommandPipeline& pipeline, const ScriptArgs& args, ScriptState& state);
