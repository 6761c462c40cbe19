#pragma once

#include <array>
#include <optional>
#include <string_view>

// The directions a player can walk, in the order exits are listed.
enum Direction { NORTH, EAST, SOUTH, WEST, UP, DOWN, DIRECTION_COUNT };

inline constexpr int NO_EXIT = -1;

// What a room shows below its description besides the exits.
enum class RoomShow { None, Palette256, TrueColour, Utf8Map };

struct StandinRoom {
    const char* name;
    const char* description;
    std::array<int, DIRECTION_COUNT> exits;
    RoomShow show = RoomShow::None;
};

// The hamlet of Thistlemere: a handful of rooms to walk through.
const StandinRoom& WorldRoom(int index);
int WorldRoomCount();
inline constexpr int START_ROOM = 0;

const char* DirectionName(Direction direction);
// "n", "north", ... to a direction.
std::optional<Direction> ParseDirection(std::string_view word);
Direction Opposite(Direction direction);
