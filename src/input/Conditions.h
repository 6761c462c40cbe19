#pragma once

#include "input/MarkedText.h"

#include <functional>
#include <string_view>

// Where the condition stage writes its error lines (the screen).
using ConditionErrorSink = std::function<void(std::string_view)>;

// Copies text to out and resolves every $if (<left> <op> <right>) { ... } in it, keeping a
// block's content when its condition holds. Returns the length of out, or 0 after an error
// (out is then emptied and the error reported once).
int EvaluateConditions(const CMarkedText& text, CMarkedText& out, const ConditionErrorSink& error);
