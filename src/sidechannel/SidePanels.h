#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A message board as the board index lists it.
struct BoardRecord {
    std::uint32_t number = 0;
    std::string name;
};

// Which part of the panel state changed, so that a window repaints only that.
enum class SidePanel {
    Who,
    Channel,
    Equipment,
    Inventory,
    HelpTopics,
    HelpText,
    Identify,
    Boards,
    Messages,
    MessageText,
    Map,
    SoundList,
    DateTime,
    Ping,
    Progress,
    Editor,
};

// What the client server has told the panels, kept for the windows that draw it. Texts
// are as received: they may carry ANSI colour codes for the panels' screens.
struct SidePanelState {
    static constexpr int MAP_ROWS = 22;
    static constexpr int MAP_COLUMNS = 22;
    static constexpr std::size_t MAP_CELLS = static_cast<std::size_t>(MAP_ROWS) * MAP_COLUMNS;
    // The progress pane shows downloads of at least this many bytes.
    static constexpr std::size_t PROGRESS_MIN_BYTES = 512;

    // The channel text keeps its newest bytes only (cut at a line start): its screen shows
    // the last rows anyway, and a server must not make it grow without end.
    static constexpr std::size_t CHANNEL_KEEP_BYTES = 64 * 1024;

    std::string who;
    // Appended to, never cleared by the server; channelDropped counts the bytes cut from its
    // front so far, so a reader can tell what is new.
    std::string channel;
    std::size_t channelDropped = 0;
    std::string equipment;
    std::string inventory;

    // The server help topics (also kept in help.ndx) and the text of the last one read.
    std::vector<std::string> helpTopics;
    std::string helpText;

    // The last identified object: its description and the file it was saved as.
    std::string identifyText;
    std::string identifyFile;

    // The boards, the one open (by its number), its message headings, the one selected
    // (by position, or -1) and its text.
    std::vector<BoardRecord> boards;
    std::optional<std::uint32_t> openBoard;
    std::vector<std::string> messages;
    int selectedMessage = -1;
    std::string messageText;

    // The map grid, row after row; hasMap once one arrived. The codes mean nothing to
    // the client beyond the colour they are drawn in.
    std::array<std::int32_t, MAP_CELLS> map{};
    bool hasMap = false;

    // The server's sound list for the server files window.
    std::vector<std::string> soundList;

    // The date/time bar and the ping pane.
    std::string dateTime;
    std::string pingText;

    // The last reported download progress.
    std::size_t progressReceived = 0;
    std::size_t progressExpected = 0;

    // The server-requested editor: open, its title and starting text.
    bool editorOpen = false;
    std::string editorTitle;
    std::string editorText;
    bool editorSelectAll = false;

    // The character level the server reported.
    int level = 0;

    std::int32_t MapCell(int row, int column) const {
        return map[static_cast<std::size_t>(row) * MAP_COLUMNS + static_cast<std::size_t>(column)];
    }
    // The progress pane: "Downloading: %dk/%dk (%d%%)" while a large download runs, else
    // empty; ProgressPercent gives the bar (0 when the pane is empty).
    std::string ProgressText() const;
    int ProgressPercent() const;
    // A board by its number, or nullptr.
    const BoardRecord* FindBoard(std::uint32_t number) const;
};
