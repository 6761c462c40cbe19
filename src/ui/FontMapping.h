#pragma once

#include "profile/FontSpec.h"

#include <QFont>

// Fonts as the profile stores them (fonts.dat records) and as the window draws them.
// Negative heights are character heights in pixels, positive ones cell heights (the
// character height plus the leading above it), 0 the default size; weights share the
// 100..900 scale. The stored width is not used: Qt keeps the face's own proportions.
// Heights are held to 1..400 pixels whatever the record says.
namespace font_mapping {

// The face the window uses while a slot still holds the untouched default record.
inline constexpr const char* DEFAULT_FAMILY = "DejaVu Sans Mono";
inline constexpr int DEFAULT_POINTS = 10;

QFont ToQFont(const FontSpec& spec);
FontSpec FromQFont(const QFont& font);

} // namespace font_mapping
