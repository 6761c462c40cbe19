/*
 * Translates between stored font records and QFont. ToQFont gives a default monospace font for the
 * system-fixed or nameless record; otherwise it maps the pitch and family byte to a style hint,
 * the signed height to a pixel size, a positive weight clamped to 1..1000, and the italic,
 * underline and strike-out flags. FromQFont writes back a negative pixel height, the weight, those
 * flags, a fixed-pitch modern byte for a fixed-pitch font, and the Latin-1 family name cut to
 * FACE_SIZE - 1 bytes.
 */
#include "ui/FontMapping.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

// The pitch and family byte.
constexpr std::uint8_t FIXED_PITCH = 0x01;
constexpr std::uint8_t FAMILY_MASK = 0xF0;
constexpr std::uint8_t FAMILY_ROMAN = 0x10;
constexpr std::uint8_t FAMILY_SWISS = 0x20;
constexpr std::uint8_t FAMILY_MODERN = 0x30;
constexpr std::int32_t WEIGHT_MIN = 1;
constexpr std::int32_t WEIGHT_MAX = 1000;
// A stored height beyond this is a damaged record, not a size text is read in; it is
// also what keeps the cell-height arithmetic below far from overflowing.
constexpr std::int64_t MAX_PIXEL_SIZE = 400;

int PixelSize(std::int64_t pixels) {
    // Values outside 1..400 go to the nearer bound: 0 gives 1, 900 gives 400.
    return static_cast<int>(std::clamp<std::int64_t>(pixels, 1, MAX_PIXEL_SIZE));
}

QFont DefaultFont() {
    QFont font(QString::fromLatin1(font_mapping::DEFAULT_FAMILY), font_mapping::DEFAULT_POINTS);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

} // namespace

namespace font_mapping {

QFont ToQFont(const FontSpec& spec) {
    if (spec == FontSpec::SystemFixed() || spec.faceName.empty()) {
        return DefaultFont();
    }
    QFont font(QString::fromLatin1(spec.faceName.c_str()));
    const std::uint8_t family = spec.pitchAndFamily & FAMILY_MASK;
    // The fixed-pitch bit wins over the family nibble, and a modern family counts as fixed pitch
    // even without the bit.
    if ((spec.pitchAndFamily & FIXED_PITCH) != 0 || family == FAMILY_MODERN) {
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
    } else if (family == FAMILY_ROMAN) {
        font.setStyleHint(QFont::Serif);
    } else if (family == FAMILY_SWISS) {
        font.setStyleHint(QFont::SansSerif);
    }
    if (spec.height < 0) {
        font.setPixelSize(PixelSize(-std::int64_t{spec.height}));
    } else if (spec.height > 0) {
        // A cell height: find the character size whose line is that tall.
        const int cell = PixelSize(spec.height);
        font.setPixelSize(cell);
        const double line = QFontMetricsF(font).height();
        if (line > 0) {
            // The cell height is scaled by cell over measured line: cell 20 whose line measures 25
            // gives 20 * 20 / 25 = 16 pixels, clamped again.
            font.setPixelSize(PixelSize(std::llround(static_cast<double>(cell) * cell / line)));
        }
    } else {
        font.setPointSize(DEFAULT_POINTS);
    }
    if (spec.weight > 0) {
        font.setWeight(static_cast<QFont::Weight>(std::clamp(spec.weight, WEIGHT_MIN, WEIGHT_MAX)));
    }
    font.setItalic(spec.italic != 0);
    font.setUnderline(spec.underline != 0);
    font.setStrikeOut(spec.strikeOut != 0);
    return font;
}

FontSpec FromQFont(const QFont& font) {
    FontSpec spec;
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    spec.height = -pixels;
    spec.weight = static_cast<std::int32_t>(font.weight());
    spec.italic = font.italic() ? 1 : 0;
    spec.underline = font.underline() ? 1 : 0;
    spec.strikeOut = font.strikeOut() ? 1 : 0;
    if (font.fixedPitch() || QFontInfo(font).fixedPitch()) {
        spec.pitchAndFamily = FIXED_PITCH | FAMILY_MODERN;
    }
    spec.faceName = font.family().toLatin1().left(FontSpec::FACE_SIZE - 1).toStdString();
    return spec;
}

} // namespace font_mapping
