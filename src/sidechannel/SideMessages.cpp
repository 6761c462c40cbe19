// The handling of every message the client server sends. Every byte of a dblock comes
// from the server and is treated as hostile: counts are checked against the payload,
// file names are kept inside their folders, texts are read only up to their width.

#include "common/Decimal.h"
#include "common/SafeFileName.h"
#include "profile/ZezConfig.h"
#include "sidechannel/MessageTypes.h"
#include "sidechannel/SideChannel.h"
#include "sidechannel/SideChannelHost.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <fstream>
#include <system_error>

namespace {

// Turns each decoded dblock into a change of the panel state, a file in the install folders, a
// status line or a reply to the server. OnClientDBlock dispatches on the type. Handlers that read
// records first prove that the count fits, through RecordCount or their own check. Handlers that
// write files check the name before writing through WriteFileInFolder. Each change to m_panels
// ends with Changed for its panel, so the host window redraws only that part. Received and cached
// sounds both go through PlayCached, so a file reaches the host's player only if its extension is
// a known sound type.
constexpr mode_t FILE_MODE = 0644;
constexpr std::size_t BYTE_BITS = 8;
constexpr char MESSAGE_CAPTION[] = "DezUzivoz";

// Extensions the sound player may be handed: a received file is played, never run.
constexpr std::array<std::string_view, 10> SOUND_EXTENSIONS = {
    ".wav", ".mid", ".midi", ".mp3", ".ogg", ".au", ".aif", ".aiff", ".voc", ".flac"};

// Replaces each CR and LF with replacement, so a server text cannot break a status line. A zero
// replacement then erases every NUL, which drops the line ends and any NUL that was already there.
// Example: "a\r\nb" gives "a  b" with ' ' and "ab" with 0.
std::string WithoutLineEnds(std::string text, char replacement) {
    for (char& c : text) {
        if (c == '\r' || c == '\n') {
            c = replacement;
        }
    }
    if (replacement == 0) {
        std::erase(text, '\0');
    }
    return text;
}

// Compares the extension case-insensitively against SOUND_EXTENSIONS, so "x.WAV" matches ".wav". A
// name with no extension gives an empty string and never matches.
bool IsSoundFile(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(SOUND_EXTENSIONS.begin(), SOUND_EXTENSIONS.end(), extension) !=
           SOUND_EXTENSIONS.end();
}

// Assembles four bytes least significant first, then reinterprets the result as signed: 01 00 00
// 00 is 1 and FF FF FF FF is -1. The caller must already have proved that four bytes are readable.
std::int32_t ReadI32(const std::uint8_t* bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < sizeof value; ++i) {
        value |= static_cast<std::uint32_t>(bytes[i]) << (BYTE_BITS * i);
    }
    return static_cast<std::int32_t>(value);
}

// Creates the folders of a checked relative path below folder.
bool MakeParents(const std::filesystem::path& folder, std::string_view relative) {
    std::error_code error;
    // For "music/a.wav" this creates folder/music. create_directories treats an already existing
    // folder as no error, so only a real failure returns false.
    const std::filesystem::path parent = (folder / std::string(relative)).parent_path();
    std::filesystem::create_directories(parent, error);
    return !error;
}

} // namespace

// The type's name is logged first, so even an unknown type leaves a debug line; unknown types then
// fall to default and are dropped.
void CSideChannel::OnClientDBlock(const CClientDBlock& block) {
    Debug("(C) MSGRECV:" + std::string(dblock::ReceivedName(block.type)));
    const bool payload = !block.payload.empty();
    switch (block.type) {
    case dblock::TEXT_FILE:
        OnTextFile(block);
        break;
    case dblock::SOUND_FILE:
        OnSoundFile(block);
        break;
    case dblock::TEXT_MESG:
        Status(block.Text1());
        break;
    case dblock::SOUND_QUERY:
        OnSoundQuery(block);
        break;
    case dblock::EDIT_REQUEST:
        OnEditRequest(block);
        break;
    case dblock::DATETIME:
        OnDateTime(block);
        break;
    case dblock::WHO_LIST:
        ReplaceText(block, &SidePanelState::who, SidePanel::Who);
        break;
    case dblock::CHANNEL_TXT:
        OnChannelText(block);
        break;
    case dblock::EQ_LIST:
        ReplaceText(block, &SidePanelState::equipment, SidePanel::Equipment);
        break;
    case dblock::INV_LIST:
        ReplaceText(block, &SidePanelState::inventory, SidePanel::Inventory);
        break;
    case dblock::PING_RESPONSE:
        OnPingResponse();
        break;
    case dblock::HELPINDEX_REPLY:
        OnHelpIndex(block);
        break;
    case dblock::HELPFILE_REPLY:
        ReplaceText(block, &SidePanelState::helpText, SidePanel::HelpText);
        break;
    case dblock::HITMANAMOVE:
        Status("UpdateGauges client msg no longer supported (4.7+)...");
        break;
    case dblock::LEVELREPORT:
        OnLevelReport(block);
        break;
    case dblock::IDINFO:
        // An identify block without payload is skipped, so no empty .id file is written and the
        // shown object stays.
        if (payload) {
            OnIdInfo(block);
        }
        break;
    case dblock::BINDEX_REPLY:
        OnBoardIndex(block);
        break;
    case dblock::MSGINDEX_REPLY:
        OnMessageIndex(block);
        break;
    case dblock::MSG_REPLY:
        ReplaceText(block, &SidePanelState::messageText, SidePanel::MessageText);
        break;
    case dblock::MSGBOX:
        m_host.MessageBox(block.Text1(), MESSAGE_CAPTION);
        break;
    case dblock::BRDUPDATE:
        OnBoardUpdate(block);
        break;
    case dblock::MAPINFO:
        OnMapInfo(block);
        break;
    case dblock::SOUNDLIST_RESPONSE:
        OnSoundList(block);
        break;
    case dblock::SOUNDFILE_RESPONSE:
        OnSoundFileResponse(block);
        break;
    case dblock::DISCONNECT:
        OnDisconnect();
        break;
    default:
        break;
    }
}

int CSideChannel::RecordCount(const CClientDBlock& block, std::size_t recordSize,
                              std::string_view what) {
    // The product is taken in 64 bits, so count times recordSize cannot overflow even at the
    // largest int. Example: count 3 with record size 40 needs 120 bytes, so a 100-byte payload is
    // dropped and -1 tells the caller to change nothing.
    const int count = ParseDecimalSaturating(block.Text1());
    if (count < 0 || recordSize == 0 ||
        static_cast<std::uint64_t>(count) * recordSize > block.payload.size()) {
        Status(std::string(DEBUG_PREFIX) + "Dropped " + std::string(what) + ": " +
               std::to_string(count) + " records do not fit " +
               std::to_string(block.payload.size()) + " bytes.");
        return -1;
    }
    return count;
}

void CSideChannel::ReplaceText(const CClientDBlock& block, std::string SidePanelState::*text,
                               SidePanel panel) {
    // An empty payload keeps the old text and sends no change, so an empty reply never clears a
    // panel.
    if (block.payload.empty()) {
        return;
    }
    m_panels.*text = block.PayloadText();
    Changed(panel);
}

void CSideChannel::OnChannelText(const CClientDBlock& block) {
    if (block.payload.empty()) {
        return;
    }
    std::string& channel = m_panels.channel;
    channel += block.PayloadText();
    // Example with 65536 kept bytes: a 70000-byte channel gives a cut of 4464. The cut then moves
    // to just past the next line end, so the kept text starts on a whole line; with no line end
    // after it, the cut stays at 4464, mid-line. channelDropped grows by the cut, so a reader
    // holding an offset can rebase it.
    if (channel.size() > SidePanelState::CHANNEL_KEEP_BYTES) {
        std::size_t cut = channel.size() - SidePanelState::CHANNEL_KEEP_BYTES;
        if (const std::size_t lineEnd = channel.find('\n', cut); lineEnd != std::string::npos) {
            cut = lineEnd + 1;
        }
        channel.erase(0, cut);
        m_panels.channelDropped += cut;
    }
    Changed(SidePanel::Channel);
}

void CSideChannel::OnTextFile(const CClientDBlock& block) {
    // Unlike a sound name, this name goes through IsSafeFileName rather than IsSafeRelativePath,
    // and only the text folder itself is created, no subfolders.
    const std::string name = block.Text1();
    const std::filesystem::path folder = InstallFolder("text");
    const std::string path = (folder / name).string();
    if (!IsSafeFileName(name)) {
        Status(std::string(DEBUG_PREFIX) + "Refused the text file name \"" +
               WithoutLineEnds(name, ' ') + "\".");
        return;
    }
    std::error_code error;
    // A failed create_directories is not reported here; the write that follows then fails and
    // reports instead.
    std::filesystem::create_directories(folder, error);
    if (!WriteFileInFolder(folder, name, block.PayloadText(), FILE_MODE)) {
        Status("CLIERROR: Unable to open " + path + " for writing.");
        return;
    }
    Status("Text file: " + path + " written successfully.");
}

void CSideChannel::OnSoundFile(const CClientDBlock& block) {
    const std::string name = block.Text1();
    Status("Sound file " + name + " received.");
    const std::filesystem::path folder = InstallFolder("binary");
    // A sound name may hold subfolders, hence IsSafeRelativePath here and MakeParents before the
    // write.
    if (!IsSafeRelativePath(name)) {
        Status(std::string(DEBUG_PREFIX) + "Refused the sound file name \"" +
               WithoutLineEnds(name, ' ') + "\".");
        return;
    }
    const std::string path = (folder / name).string();
    // The payload is written as raw bytes, not through PayloadText, because a sound file is
    // binary.
    const std::string_view bytes(reinterpret_cast<const char*>(block.payload.data()),
                                 block.payload.size());
    if (!MakeParents(folder, name) || !WriteFileInFolder(folder, name, bytes, FILE_MODE)) {
        Status("Unable to open " + path + " for write");
        return;
    }
    Status("Sound file " + path + " written successfully.");
    // Each received sound is played at once, subject to the extension check in PlayCached.
    PlayCached(folder / name, name);
}

void CSideChannel::PlayCached(const std::filesystem::path& file, std::string_view name) {
    // The extension check keeps a received file that is not a sound from ever being handed to the
    // host's player.
    if (!IsSoundFile(file)) {
        Status(std::string(DEBUG_PREFIX) + std::string(name) + " is not a sound file, not played.");
        return;
    }
    m_host.PlaySound(file);
}

void CSideChannel::OnSoundQuery(const CClientDBlock& block) {
    // Order matters here. IgnoreSound drops the query before anything else. The name is checked
    // before it is sent back or joined to a path. AlwaysDownload skips the cache lookup.
    if (m_config.IgnoreSound) {
        Status("Sound query ignored.");
        return;
    }
    Status("Sound query acknowledged.");
    const std::string name = block.Text1();
    if (!IsSafeRelativePath(name)) {
        Status(std::string(DEBUG_PREFIX) + "Refused the sound name \"" +
               WithoutLineEnds(name, ' ') + "\".");
        return;
    }
    if (m_config.AlwaysDownload) {
        Status("Ignoring sound cache, requesting " + name + " ...");
        SendSoundGO(name);
        return;
    }
    const std::filesystem::path file = InstallFolder("binary") / name;
    std::error_code error;
    // With the error_code form, a failed lookup counts as not cached, so the sound is requested
    // instead of an exception being thrown.
    if (!std::filesystem::is_regular_file(file, error)) {
        Debug(name + " not found in cache, requesting.");
        SendSoundGO(name);
        return;
    }
    Debug(name + " found in cache, not requesting.");
    PlayCached(file, name);
}

void CSideChannel::OnEditRequest(const CClientDBlock& block) {
    // One editor at a time: a second request while editorOpen is set is refused and leaves the
    // open editor untouched.
    if (m_panels.editorOpen) {
        Status("CLIERROR: Edit Request ignored, already editing.");
        return;
    }
    m_panels.editorOpen = true;
    m_panels.editorTitle = WithoutLineEnds(block.Text1(), ' ');
    m_panels.editorText = block.PayloadText();
    // Select-all applies only when the profile asks for it and there is starting text to select.
    m_panels.editorSelectAll = m_config.CliAutoSelect && !block.payload.empty();
    Changed(SidePanel::Editor);
}

void CSideChannel::OnDateTime(const CClientDBlock& block) {
    // Both parts drop line ends entirely (replacement 0) so the bar stays on one line: texts "A"
    // and "B" give "  A, B".
    m_panels.dateTime =
        "  " + WithoutLineEnds(block.Text1(), 0) + ", " + WithoutLineEnds(block.Text2(), 0);
    Changed(SidePanel::DateTime);
}

void CSideChannel::OnPingResponse() {
    // Half the round trip since m_pingSentMs is shown: a ping sent at 1000 and answered at 1240
    // gives "120 ms".
    m_panels.pingText = std::to_string((NowMs() - m_pingSentMs) / 2) + " ms";
    Changed(SidePanel::Ping);
}

void CSideChannel::OnHelpIndex(const CClientDBlock& block) {
    // Text1 holds two decimals, the entry width and then the count. used marks where the first
    // parse stopped, so the second parse starts after it. Example: "20 5" needs 100 payload bytes.
    const std::string sizes = block.Text1();
    std::size_t used = 0;
    const int entrySize = ParseDecimalSaturating(sizes, &used);
    const int count = ParseDecimalSaturating(std::string_view(sizes).substr(used));
    // The width must be positive so each entry has bytes; the product is taken in 64 bits so it
    // cannot overflow.
    if (entrySize <= 0 || count < 0 ||
        static_cast<std::uint64_t>(entrySize) * static_cast<std::uint64_t>(count) >
            block.payload.size()) {
        Status(std::string(DEBUG_PREFIX) + "Dropped helpindex_reply: \"" +
               WithoutLineEnds(sizes, ' ') + "\" does not fit " +
               std::to_string(block.payload.size()) + " bytes.");
        return;
    }
    // The old topics are dropped only after the block has passed its check, so a bad reply keeps
    // the previous index.
    m_panels.helpTopics.clear();
    for (int i = 0; i < count; ++i) {
        const std::string topic =
            FixedText(block.payload.data() + static_cast<std::size_t>(i) * entrySize,
                      static_cast<std::size_t>(entrySize));
        // The first empty entry ends the list, so blank slots at the end of the payload never show
        // up as topics.
        if (topic.empty()) {
            break;
        }
        m_panels.helpTopics.push_back(topic);
    }
    Changed(SidePanel::HelpTopics);
    // Saved after every accepted index, so help.ndx follows helpTopics.
    SaveHelpIndex();
}

void CSideChannel::SaveHelpIndex() {
    const std::filesystem::path path = m_config.ProfilePath("help.ndx");
    // An empty index deletes the saved file rather than leaving a stale one; a failed remove is
    // ignored.
    if (m_panels.helpTopics.empty()) {
        std::error_code error;
        std::filesystem::remove(path, error);
        return;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        Status("Unable to open help.ndx for writing.");
        return;
    }
    for (const std::string& topic : m_panels.helpTopics) {
        // A line end inside a topic would split it into two when read back.
        const std::string line = WithoutLineEnds(topic, ' ');
        if (!line.empty()) {
            out << line << '\n';
        }
    }
}

void CSideChannel::OnLevelReport(const CClientDBlock& block) {
    // Saturating parse, so a malformed or huge level gives a bounded int rather than wrapping.
    m_panels.level = ParseDecimalSaturating(block.Text1());
    Status("CharLevel reported as " + std::to_string(m_panels.level) + ".");
}

void CSideChannel::OnIdInfo(const CClientDBlock& block) {
    // ".id" is appended before the name check, so IsSafeFileName judges the whole file name,
    // suffix included.
    const std::string file = block.Text1() + ".id";
    if (!IsSafeFileName(file)) {
        Status(std::string(DEBUG_PREFIX) + "Refused the object name \"" +
               WithoutLineEnds(block.Text1(), ' ') + "\".");
        return;
    }
    const std::filesystem::path folder = InstallFolder("objids");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string text = block.PayloadText();
    if (!WriteFileInFolder(folder, file, text, FILE_MODE)) {
        Status("Unable to open objid file for writing.");
        return;
    }
    // The panel takes the text only once it is on disk, so identifyFile names a file that this
    // call wrote.
    m_panels.identifyText = text;
    m_panels.identifyFile = file;
    Changed(SidePanel::Identify);
}

void CSideChannel::OnBoardIndex(const CClientDBlock& block) {
    // A count that does not fit returns before anything is cleared, so a bad index keeps the old
    // boards.
    const int count = RecordCount(block, BOARD_RECORD_SIZE, "bindex_reply");
    if (count < 0) {
        return;
    }
    // A new index starts the boards over: an open board may no longer exist.
    m_panels.boards.clear();
    m_panels.openBoard.reset();
    m_panels.messages.clear();
    m_panels.selectedMessage = -1;
    m_panels.messageText.clear();
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* record =
            block.payload.data() + static_cast<std::size_t>(i) * BOARD_RECORD_SIZE;
        BoardRecord board;
        // The board number is the signed int at the start of the record, reinterpreted as
        // unsigned: -1 becomes 4294967295.
        board.number = static_cast<std::uint32_t>(ReadI32(record));
        board.name = FixedText(record + MAP_CELL_SIZE, BOARD_NAME_SIZE);
        m_panels.boards.push_back(std::move(board));
    }
    // Messages and message text are reported too, because the reset above cleared them.
    Changed(SidePanel::Boards);
    Changed(SidePanel::Messages);
    Changed(SidePanel::MessageText);
}

void CSideChannel::OnMessageIndex(const CClientDBlock& block) {
    const int count = RecordCount(block, MESSAGE_HEADING_SIZE, "msgindex_reply");
    if (count < 0) {
        return;
    }
    m_panels.messages.clear();
    for (int i = 0; i < count; ++i) {
        m_panels.messages.push_back(
            FixedText(block.payload.data() + static_cast<std::size_t>(i) * MESSAGE_HEADING_SIZE,
                      MESSAGE_HEADING_SIZE));
    }
    // The last heading is selected and read. With no headings this sets -1, the no-selection
    // value, and nothing is read.
    m_panels.selectedMessage = count - 1;
    Changed(SidePanel::Messages);
    if (count > 0) {
        ReadMessage(count - 1);
    }
}

void CSideChannel::OnBoardUpdate(const CClientDBlock& block) {
    // The number is cast to unsigned to compare with openBoard. An empty openBoard never equals
    // it, so only the index of the open board is requested again.
    const auto number = static_cast<std::uint32_t>(ParseDecimalSaturating(block.Text1()));
    if (m_panels.openBoard == number) {
        RequestMessageIndex(number);
    }
    if (m_config.BoardNotify) {
        // The notice needs the board to be in the current index; an unknown number gives no box.
        if (const BoardRecord* board = m_panels.FindBoard(number)) {
            m_host.MessageBox(board->name + " has been updated.", MESSAGE_CAPTION);
        }
    }
}

void CSideChannel::OnMapInfo(const CClientDBlock& block) {
    // An empty block is ignored silently, and a short one is dropped with a debug line. Bytes
    // beyond the full grid are never read.
    if (block.payload.empty()) {
        return;
    }
    if (block.payload.size() < SidePanelState::MAP_CELLS * MAP_CELL_SIZE) {
        Status(std::string(DEBUG_PREFIX) + "Dropped mapinfo: " +
               std::to_string(block.payload.size()) + " bytes are not a whole map.");
        return;
    }
    for (std::size_t i = 0; i < SidePanelState::MAP_CELLS; ++i) {
        // Cells are stored row after row in the order they arrive, which is the layout MapCell
        // indexes.
        m_panels.map[i] = ReadI32(block.payload.data() + i * MAP_CELL_SIZE);
    }
    m_panels.hasMap = true;
    Changed(SidePanel::Map);
}

void CSideChannel::OnSoundList(const CClientDBlock& block) {
    // Each sound name is a fixed-width field, read only up to its width.
    const int count = RecordCount(block, SOUND_NAME_SIZE, "soundlist_response");
    if (count < 0) {
        return;
    }
    m_panels.soundList.clear();
    for (int i = 0; i < count; ++i) {
        m_panels.soundList.push_back(FixedText(
            block.payload.data() + static_cast<std::size_t>(i) * SOUND_NAME_SIZE, SOUND_NAME_SIZE));
    }
    Changed(SidePanel::SoundList);
}

void CSideChannel::OnSoundFileResponse(const CClientDBlock& block) {
    const std::string name = block.Text1();
    // The default extension runs from the first dot: "a.wav" gives ".wav", but "a.b.wav" gives
    // ".b.wav". A name without a dot is refused before the safety check.
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) {
        Status("SoundFileResponse filename error.");
        return;
    }
    if (!IsSafeFileName(name)) {
        Status(std::string(DEBUG_PREFIX) + "Refused the file name \"" + WithoutLineEnds(name, ' ') +
               "\".");
        return;
    }
    // The user picks the destination, so the chosen path is not held to the install folders;
    // Cancel returns without writing.
    const std::optional<std::filesystem::path> path = m_host.AskSavePath(name, name.substr(dot));
    if (!path) {
        return;
    }
    // Any file already at the chosen path is truncated and replaced by the raw payload.
    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
    if (!out) {
        m_host.MessageBox("Unable to open file for writing.", "Error...");
        return;
    }
    out.write(reinterpret_cast<const char*>(block.payload.data()),
              static_cast<std::streamsize>(block.payload.size()));
}

void CSideChannel::OnDisconnect() {
    // Only a live connection is torn down, so a repeated disconnect block does nothing.
    if (!m_connected) {
        return;
    }
    Status("Server terminated client connection.");
    DisconnectClient();
}
