/*
 * Builds pseudo-random game output until it reaches at least the requested size. On each pass,
 * about one time in three a fixed template line is appended whole. Otherwise a description line is
 * assembled from the word list, with occasional colour changes. std::mt19937 output is fixed by
 * the standard, so one seed always yields the same text.
 */
#include "MudText.h"

#include <array>
#include <random>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 8> COLORS = {"\x1b[0m",    "\x1b[1;31m", "\x1b[32m",
                                                    "\x1b[1;33m", "\x1b[34m",   "\x1b[35m",
                                                    "\x1b[1;36m", "\x1b[37m"};
constexpr std::array<std::string_view, 12> WORDS = {"the",    "lantern", "sways",  "above",
                                                    "a",      "narrow",  "bridge", "where",
                                                    "ravens", "nest",    "among",  "crumbled"};
constexpr std::array<std::string_view, 6> TEMPLATES = {
    "\x1b[1;32mThe Mossy Crossroads\x1b[0m\r\n",
    "  \x1b[1;30mExits:\x1b[0m \x1b[1;37mnorth\x1b[0m, \x1b[1;37meast\x1b[0m\r\n",
    "\x1b[35mOld Brannoc\x1b[0m says, '\x1b[1;35mFresh bread at the mill!\x1b[0m'\r\n",
    "\x1b[31mThe goblin hits you hard.\x1b[0m \x1b[41;1;37m-12\x1b[0m\r\n",
    "\x1b[32m<\x1b[1;32m42hp \x1b[0;34m17mn \x1b[33m88mv\x1b[32m>\x1b[0m ",
    "\xff\xf9",
};

} // namespace

std::string MakeMudText(std::size_t bytes, unsigned seed) {
    std::mt19937 random(seed);
    std::string out;
    // The loop stops only after crossing bytes, so the text ends up to one line longer than asked.
    // The longest line stays under 256 bytes, so that last line never reallocates.
    out.reserve(bytes + 256);
    while (out.size() < bytes) {
        if (random() % 3 == 0) {
            out += TEMPLATES[random() % TEMPLATES.size()];
            continue;
        }
        // A description line of 40 to 120 characters with a few colour changes.
        const std::size_t length = 40 + random() % 80;
        const std::size_t start = out.size();
        out += "  ";
        while (out.size() - start < length) {
            // About one word in seven gets a colour change before it.
            if (random() % 7 == 0) {
                out += COLORS[random() % COLORS.size()];
            }
            out += WORDS[random() % WORDS.size()];
            out += ' ';
        }
        // The reset keeps a colour from carrying into the next line.
        out += "\x1b[0m\r\n";
    }
    return out;
}
