/*
 * Holds the fixed map of eleven rooms and the helpers that look up rooms and name, parse and
 * reverse directions. Each room's exits array is indexed by Direction and holds another room's
 * index in ROOMS or NO_EXIT, and three rooms carry a RoomShow value for extra output.
 */
#include "StandinWorld.h"

namespace {

// Indexed by Direction values, so the order must match the enum.
constexpr std::array<const char*, DIRECTION_COUNT> DIRECTION_NAMES = {"north", "east", "south",
                                                                      "west",  "up",   "down"};

// Exits: north, east, south, west, up, down.
constexpr std::array<StandinRoom, 11> ROOMS = {{
    {"The Lamplit Green",
     "Crooked cottages lean over a small green where a single iron lamp burns day\r\n"
     "and night. Someone has chalked a hopscotch grid around its post. Lanes wander\r\n"
     "off in every direction, none of them in a hurry.",
     {1, 2, 4, 6, NO_EXIT, NO_EXIT}},
    {"Coppersmith Row",
     "A narrow lane of workshops rings with small hammers. Kettles, weathervanes\r\n"
     "and one very ambitious copper owl hang from the eaves, turning in the breeze.",
     {9, 8, 0, NO_EXIT, NO_EXIT, NO_EXIT}},
    {"The Sleepy Heron",
     "The common room of the village inn smells of woodsmoke and spiced pears. A\r\n"
     "carved heron dozes above the hearth, one leg tucked up. A ladder climbs to a loft.",
     {NO_EXIT, NO_EXIT, NO_EXIT, 0, 3, NO_EXIT}},
    {"The Heron's Loft",
     "Sacks of barley and a forgotten lute share the loft with a family of swallows.\r\n"
     "Through a round window you can see the whole of Thistlemere at once.",
     {NO_EXIT, NO_EXIT, NO_EXIT, NO_EXIT, NO_EXIT, 2}},
    {"Millrace Bridge",
     "A humped stone bridge crosses the millrace. The water below is quick and\r\n"
     "clear, and the old wheel upstream groans a slow, patient song.",
     {0, 10, 5, NO_EXIT, NO_EXIT, NO_EXIT}},
    {"Edge of the Sedgefen",
     "The road gives up here. Beyond a line of willow stakes the fen spreads out in\r\n"
     "silver pools and tussocks, and will-o'-wisps drift where the path used to be.",
     {4, NO_EXIT, NO_EXIT, NO_EXIT, NO_EXIT, NO_EXIT}},
    {"Chapel of the Small Bell",
     "A whitewashed chapel, barely bigger than a barn. The bell in its open tower is\r\n"
     "no bigger than a teacup and rings only for good news. Worn steps lead down.",
     {NO_EXIT, 0, NO_EXIT, NO_EXIT, NO_EXIT, 7}},
    {"The Undercroft",
     "Cool, dry and lined with shelves of candle stubs and ledgers. Every birth,\r\n"
     "wedding and lost sheep of Thistlemere is written here in patient brown ink.",
     {NO_EXIT, NO_EXIT, NO_EXIT, NO_EXIT, 6, NO_EXIT}},
    {"The Dyers' Yard",
     "Vats steam in long rows and skeins of wool hang dripping from every line, one\r\n"
     "for each of the two hundred and fifty-six colours the dyers have a name for.",
     {NO_EXIT, NO_EXIT, NO_EXIT, 1, NO_EXIT, NO_EXIT},
     RoomShow::Palette256},
    {"The Glasshouse",
     "Panes of coloured glass roof this long greenhouse, and the light falls through\r\n"
     "them in bands that melt into one another without a seam.",
     {NO_EXIT, NO_EXIT, 1, NO_EXIT, NO_EXIT, NO_EXIT},
     RoomShow::TrueColour},
    {"The Wayfarers' Lodge",
     "Travellers from far countries rest here on their way through. A map of the\r\n"
     "hamlet is inked on the wall, and the guest book lies open beside it.",
     {NO_EXIT, NO_EXIT, NO_EXIT, 4, NO_EXIT, NO_EXIT},
     RoomShow::Utf8Map},
}};

} // namespace

// at() throws std::out_of_range for anything outside 0 to 10; NO_EXIT converts to a huge size_t
// and throws too, so callers check for it first.
const StandinRoom& WorldRoom(int index) {
    return ROOMS.at(static_cast<std::size_t>(index));
}

int WorldRoomCount() {
    return static_cast<int>(ROOMS.size());
}

// DIRECTION_COUNT is past the end and makes at() throw.
const char* DirectionName(Direction direction) {
    return DIRECTION_NAMES.at(direction);
}

// A word matches a full name or, when one letter long, a name's first letter; the first match in
// enum order wins, so "n" gives NORTH and "d" gives DOWN, while "no" matches nothing.
std::optional<Direction> ParseDirection(std::string_view word) {
    if (word.empty()) {
        return std::nullopt;
    }
    for (int d = 0; d < DIRECTION_COUNT; ++d) {
        const std::string_view name = DIRECTION_NAMES[static_cast<std::size_t>(d)];
        if (word == name || (word.size() == 1 && word[0] == name[0])) {
            return static_cast<Direction>(d);
        }
    }
    return std::nullopt;
}

// The default also catches DOWN; the map's exits mirror this, e.g. the green's east leads to room
// 2, whose west leads back to 0.
Direction Opposite(Direction direction) {
    switch (direction) {
    case NORTH:
        return SOUTH;
    case SOUTH:
        return NORTH;
    case EAST:
        return WEST;
    case WEST:
        return EAST;
    case UP:
        return DOWN;
    default:
        return UP;
    }
}
