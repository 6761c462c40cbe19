#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The automation records. Texts are held as std::string; the SIZE constants give the
// width of each fixed field (it holds at most SIZE-1 characters) for the editors that
// enforce them. The list files impose their own, sometimes smaller, limits.

// A colour as 0x00BBGGRR.
using ColorRef = std::uint32_t;

inline constexpr const char* DEFAULT_TRIGGER_PATTERN = "<default trigger>";
inline constexpr const char* DEFAULT_GROUP_NAME = "<default>";
inline constexpr const char* ALL_GROUPS_NAME = "<ALL>";
inline constexpr const char* DEFAULT_EVENT_REACTION = "<default event reaction>";
inline constexpr const char* DEFAULT_PROMPT_TEXT = "default";

struct AliasRec {
    static constexpr std::size_t NAME_SIZE = 256;

    std::string name;
    std::string text;
};

struct TriggerRec {
    static constexpr std::size_t REPLACE_TEXT_SIZE = 255;
    static constexpr std::size_t PATTERN_SIZE = 257;
    static constexpr std::size_t SOUND_FILE_SIZE = 255;
    static constexpr std::size_t GROUP_SIZE = 255;
    static constexpr std::size_t DELAY_SECS_SIZE = 16;

    int echo = 0;
    int playSound = 0;
    int disabled = 0;
    int replace = 0;
    int delay = 0;
    int multipass = 0;
    int route = 0; // 0 not routed, 1..4 RouteWin only, 5..8 RouteWin and echo
    std::string replaceText;
    std::string pattern = DEFAULT_TRIGGER_PATTERN;
    std::string reaction;
    std::string soundFile;
    std::string group; // empty: no group
    std::string delaySecs;
};

struct TriggerGroupRec {
    static constexpr std::size_t NAME_SIZE = 256;

    int disabled = 0;
    std::string name = DEFAULT_GROUP_NAME;
};

struct EventRec {
    static constexpr std::size_t CYCLE_SECS_SIZE = 256;
    static constexpr std::size_t NAME_SIZE = 255;
    static constexpr std::size_t SOUND_FILE_SIZE = 255;

    int echo = 0;
    int playSound = 0;
    int disabled = 0;
    int repeat = 1;
    int temporary = 0; // made at run time: never saved, deleted when it fires
    int timeLeft = 60; // seconds until it fires; -1 when not counting
    std::string cycleSecs = "60";
    std::string reaction = DEFAULT_EVENT_REACTION;
    std::string name;
    std::string soundFile;
};

struct GagRec {
    static constexpr std::size_t PATTERN_SIZE = 256;

    std::string pattern;
};

struct HiliteRec {
    static constexpr std::size_t PATTERN_SIZE = 256;

    std::string pattern;
    ColorRef fgColor = 0;
    ColorRef bgColor = 0;
};

struct NickRec {
    static constexpr std::size_t ABBREV_SIZE = 256;

    std::string abbrev;
    std::string standsFor;
};

struct UserVarRec {
    static constexpr int TYPE_STRING = 0;
    static constexpr int TYPE_NUMERIC = 1;

    int type = TYPE_STRING;
    std::string name;
    std::string strValue;
    int numValue = 0;
    // Set from the server's data (GMCP): its text is inserted as data, never run.
    bool serverText = false;
};

struct StatletRec {
    static constexpr int TYPE_HORIZ_TEXT = 0;
    static constexpr int TYPE_HORIZ_BAR = 1;
    static constexpr int TYPE_VERT_BAR = 2;

    int type = TYPE_HORIZ_TEXT;
    int showName = 0;
    int x = 0;
    int y = 0;
    std::string name;
    std::string min;
    std::string max;
    std::string cur;
    std::string format;
};

struct CustButRec {
    std::string label;
    std::string action;
};

// Fixed tables.
inline constexpr std::size_t FKEY_COUNT = 12;
inline constexpr std::size_t FKEY_MODIFIERS = 4; // plain, Shift, Ctrl, left Alt
inline constexpr std::size_t FKEY_SLOT_SIZE = 255;
inline constexpr std::size_t NUMPAD_KEY_COUNT = 12; // digits 0..9, then '-' and '+'
inline constexpr std::size_t NUMPAD_SLOT_SIZE = 255;
inline constexpr std::size_t CUSTOM_BUTTON_COUNT = 16;

using FKeyTable = std::array<std::array<std::string, FKEY_MODIFIERS>, FKEY_COUNT>;
using NumPadTable = std::array<std::string, NUMPAD_KEY_COUNT>;
using CustButTable = std::array<CustButRec, CUSTOM_BUTTON_COUNT>;

NumPadTable DefaultNumPadKeys();
CustButTable DefaultCustomButtons();
