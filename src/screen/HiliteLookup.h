#pragma once

#include "profile/ColorTable.h"

#include <functional>
#include <optional>
#include <string_view>

// The colours a hilite paints a whole row in.
struct HiliteColors {
    Rgb text;
    Rgb back;

    friend bool operator==(const HiliteColors&, const HiliteColors&) = default;
};

// The colours of the first hilite whose pattern matches a row's text; none when no hilite
// matches.
using HiliteLookup = std::function<std::optional<HiliteColors>(std::string_view rowText)>;
