/*
 * Holds the window-free rules behind the game panels. A map cell's flag word becomes a fill colour
 * by scanning a fixed precedence table, and a message line becomes a reply heading. The open board
 * commands are worked out from the panel state and the connection, and identification file names
 * are cut down to their list names.
 */
#include "sidechannel/PanelRules.h"

#include <array>
#include <utility>

namespace {

struct FlagColour {
    std::int32_t bit;
    MapColour colour;
};

// In order of precedence: the first bit a cell carries gives its colour.
constexpr std::array<FlagColour, 10> MAP_COLOURS{{
    {0x1, {210, 210, 210}},
    {0x2, {0, 0, 100}},
    {0x4, {0, 0, 210}},
    {0x8, {128, 128, 128}},
    {0x1000, {128, 128, 128}},
    {0x10, {210, 210, 0}},
    {0x20, {0, 210, 0}},
    {0x40, {0, 210, 0}},
    {0x80, {130, 95, 0}},
    {0x100, {0, 210, 210}},
}};

constexpr std::string_view REPLY_PREFIX = "re: ";
constexpr std::string_view REPLY_MARK = "::";

} // namespace

std::optional<MapColour> MapCellColour(std::int32_t flags) {
    // For example, flags 0x30 carry both 0x10 and 0x20. The 0x10 entry comes first in the table,
    // so the cell is (210, 210, 0).
    for (const FlagColour& entry : MAP_COLOURS) {
        if ((flags & entry.bit) != 0) {
            return entry.colour;
        }
    }
    return std::nullopt;
}

std::string ReplyHeading(std::string_view messageLine) {
    const std::size_t mark = messageLine.find(REPLY_MARK);
    if (mark == std::string_view::npos) {
        return {};
    }
    // For example, "4 Ann::Trade" has its mark at 5, giving "re: Trade"; any later "::" stays in
    // the heading.
    return std::string(REPLY_PREFIX) + std::string(messageLine.substr(mark + REPLY_MARK.size()));
}

BoardCommands AvailableBoardCommands(const SidePanelState& panels, bool connected) {
    BoardCommands commands;
    if (!connected) {
        return commands;
    }
    const bool boardOpen = panels.openBoard.has_value();
    const bool messageChosen =
        panels.selectedMessage >= 0 &&
        static_cast<std::size_t>(panels.selectedMessage) < panels.messages.size();
    commands.requestIndex = true;
    commands.post = boardOpen;
    commands.reply = boardOpen && messageChosen;
    commands.remove = boardOpen && messageChosen;
    return commands;
}

std::optional<std::string> IdentifyEntryName(std::string_view fileName) {
    // A name of exactly ".id" is rejected, so a returned name is never empty: "sword.id" gives
    // "sword".
    if (fileName.size() <= IDENTIFY_EXTENSION.size() ||
        fileName.substr(fileName.size() - IDENTIFY_EXTENSION.size()) != IDENTIFY_EXTENSION) {
        return std::nullopt;
    }
    return std::string(fileName.substr(0, fileName.size() - IDENTIFY_EXTENSION.size()));
}
