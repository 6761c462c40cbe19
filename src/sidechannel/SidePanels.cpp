/*
 * Maps a received dblock type to the name used in debug lines, and derives views of
 * SidePanelState: the text and bar of the download progress pane, and a lookup of a board by its
 * number. The progress functions read only progressReceived and progressExpected, and both give
 * their empty result under the same condition.
 */
#include "sidechannel/SidePanels.h"

#include "sidechannel/MessageTypes.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr std::size_t PERCENT = 100;
constexpr std::size_t KILOBYTE = 1024;
constexpr std::size_t PROGRESS_TEXT_SIZE = 64;

struct TypeName {
    std::uint32_t type;
    std::string_view name;
};

// The three multiscreen types share one name; a type missing from this table is logged as
// "<unknown type>".
constexpr std::array<TypeName, 28> RECEIVED_NAMES = {{
    {dblock::TEXT_FILE, "text_file"},
    {dblock::SOUND_FILE, "sound_file"},
    {dblock::TEXT_MESG, "text_mesg"},
    {dblock::SOUND_QUERY, "sound_query"},
    {dblock::EDIT_REQUEST, "edit_request"},
    {dblock::DATETIME, "datetime"},
    {dblock::WHO_LIST, "who_list"},
    {dblock::CHANNEL_TXT, "channel_txt"},
    {dblock::EQ_LIST, "eq_list"},
    {dblock::INV_LIST, "inv_list"},
    {dblock::PING_RESPONSE, "ping_response"},
    {dblock::HELPINDEX_REPLY, "helpindex_reply"},
    {dblock::HELPFILE_REPLY, "helpfile_reply"},
    {dblock::HITMANAMOVE, "hitmanamove"},
    {dblock::LEVELREPORT, "levelreport"},
    {dblock::IDINFO, "idinfo"},
    {dblock::BINDEX_REPLY, "bindex_reply"},
    {dblock::MSGINDEX_REPLY, "msgindex_reply"},
    {dblock::MSG_REPLY, "msg_reply"},
    {dblock::MSGBOX, "msgbox"},
    {dblock::BRDUPDATE, "brdupdate"},
    {dblock::MULTISCREEN_FIRST, "multiscreen_text"},
    {dblock::MULTISCREEN_FIRST + 1, "multiscreen_text"},
    {dblock::MULTISCREEN_LAST, "multiscreen_text"},
    {dblock::MAPINFO, "mapinfo"},
    {dblock::SOUNDLIST_RESPONSE, "soundlist_response"},
    {dblock::SOUNDFILE_RESPONSE, "soundfile_response"},
    {dblock::DISCONNECT, "disconnect"},
}};

} // namespace

std::string_view dblock::ReceivedName(std::uint32_t type) {
    for (const TypeName& entry : RECEIVED_NAMES) {
        if (entry.type == type) {
            return entry.name;
        }
    }
    return "<unknown type>";
}

int SidePanelState::ProgressPercent() const {
    // Small and finished downloads show nothing: an expected size below PROGRESS_MIN_BYTES, or
    // received equal to expected, gives 0. Example: 1024 of 2048 gives 50, and received above
    // expected is clamped to 100.
    if (progressExpected < PROGRESS_MIN_BYTES || progressReceived == progressExpected) {
        return 0;
    }
    return static_cast<int>(std::min(progressReceived, progressExpected) * PERCENT /
                            progressExpected);
}

std::string SidePanelState::ProgressText() const {
    if (progressExpected < PROGRESS_MIN_BYTES || progressReceived == progressExpected) {
        return {};
    }
    // Sizes are whole kilobytes, rounded down: 1536 of 4096 gives "Downloading: 1k/4k (37%)".
    // snprintf truncates anything that does not fit the 64-byte buffer.
    std::array<char, PROGRESS_TEXT_SIZE> text{};
    std::snprintf(text.data(), text.size(), "Downloading: %dk/%dk (%d%%)",
                  static_cast<int>(progressReceived / KILOBYTE),
                  static_cast<int>(progressExpected / KILOBYTE), ProgressPercent());
    return text.data();
}

const BoardRecord* SidePanelState::FindBoard(std::uint32_t number) const {
    // Returns the first board with that number, or nullptr. The pointer is valid only until boards
    // next changes.
    const auto found = std::find_if(boards.begin(), boards.end(),
                                    [number](const BoardRecord& b) { return b.number == number; });
    return found == boards.end() ? nullptr : &*found;
}
