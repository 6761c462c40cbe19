#pragma once

#include "sidechannel/SidePanels.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the game panels draw and allow, apart from any window: the map's cell colours and
// zoom, the reply heading, and which board commands are open.

struct MapColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const MapColour&, const MapColour&) = default;
};

// The colour of a map cell: the first known flag bit in the order of precedence decides;
// nullopt when the cell is empty or carries none of them (left unfilled).
std::optional<MapColour> MapCellColour(std::int32_t flags);

// The part of the grid the map window shows: whole at the small cell size, or only the
// middle at the large one.
struct MapView {
    static constexpr int SMALL_CELL = 4;
    static constexpr int LARGE_CELL = 8;
    static constexpr int ZOOM_MARGIN = 6;

    bool zoomed = false;

    int CellSize() const { return zoomed ? LARGE_CELL : SMALL_CELL; }
    int Offset() const { return zoomed ? ZOOM_MARGIN : 0; }
    int ShownCells() const { return SidePanelState::MAP_ROWS - 2 * Offset(); }
    int PixelSize() const { return ShownCells() * CellSize(); }
    bool Shows(int index) const { return index >= Offset() && index < Offset() + ShownCells(); }
};

// The heading a reply starts from: "re: " and what follows the first "::" in the
// message line, or empty when the line has no "::".
std::string ReplyHeading(std::string_view messageLine);

// Which board commands may be used now.
struct BoardCommands {
    bool requestIndex = false;
    bool post = false;
    bool reply = false;
    bool remove = false;
};
BoardCommands AvailableBoardCommands(const SidePanelState& panels, bool connected);

// The identification files' folder under the install folder, and the name a list entry
// shows for a file in it (nullopt: not an identification file).
inline constexpr std::string_view IDENTIFY_FOLDER = "objids";
inline constexpr std::string_view IDENTIFY_EXTENSION = ".id";
// Longest list entry that is opened, and how much of its file is shown.
inline constexpr std::size_t IDENTIFY_NAME_MAX = 127;
inline constexpr std::size_t IDENTIFY_READ_MAX = 1024;
std::optional<std::string> IdentifyEntryName(std::string_view fileName);
