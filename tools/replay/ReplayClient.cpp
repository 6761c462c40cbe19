// The runner's steps for the client-server connection, and the dumps of what it fed.

#include "ReplaySession.h"
#include "ScenarioText.h"

#include "screen/MudScreen.h"
#include "sidechannel/SideChannel.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>

namespace {

// This bounds every wait loop in this file for one step.
constexpr auto CLIENT_WAIT = std::chrono::seconds(5);
// Each RunOnce call waits at most this many milliseconds, so the loops recheck their conditions
// and deadlines this often.
constexpr int LOOP_SLICE_MS = 10;
// This mark replaces the install folder in text, so dumps do not depend on where the program is
// installed.
constexpr std::string_view INSTALL_MARK = "<install>";
// A panel's screen is laid out as the Main MudScreen's default.
constexpr int PANEL_COLUMNS = 81;
constexpr int PANEL_ROWS = 24;

// Returns an empty view when the text is all blanks.
std::string_view SkipBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// Consumes the first word: text is left starting at the blank after it. For example, "recv 5
// \"a\"" returns "recv" and leaves " 5 \"a\"". Empty or all-blank input returns an empty word and
// leaves text empty.
std::string_view Word(std::string_view& text) {
    text = SkipBlanks(text);
    const std::size_t end = text.find_first_of(" \t");
    const std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
    return word;
}

// The STRINGs of a step, in order.
std::vector<std::string> Strings(std::string_view text) {
    std::vector<std::string> out;
    for (text = SkipBlanks(text); !text.empty(); text = SkipBlanks(text)) {
        std::size_t pos = 0;
        std::optional<std::string> value = ParseString(text, pos);
        if (!value) {
            throw StepError("bad string: " + std::string(text));
        }
        out.push_back(std::move(*value));
        text = text.substr(pos);
    }
    return out;
}

// Maps a dump name to a member pointer into SidePanelState, so DumpPanel can read any of these
// text panels with panels.*panel.text.
struct TextPanel {
    std::string_view name;
    std::string SidePanelState::*text;
};

constexpr TextPanel TEXT_PANELS[] = {
    {"who", &SidePanelState::who},
    {"channel", &SidePanelState::channel},
    {"inventory", &SidePanelState::inventory},
    {"equipment", &SidePanelState::equipment},
    {"idtext", &SidePanelState::identifyText},
    {"helptext", &SidePanelState::helpText},
    {"msgtext", &SidePanelState::messageText},
};

// The whole word must be decimal digits that fit in 32 bits. "", "12x", "-1" and overflowing
// values all throw.
std::uint32_t ParseType(std::string_view word) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size()) {
        throw StepError("bad dblock type: " + std::string(word));
    }
    return value;
}

// Missing strings become empty: texts[0] and texts[1] are the block's two texts, and the payload
// is passed in separately. The encoded bytes are copied into a std::string so they can be sent as
// a frame.
std::string FrameOf(std::uint32_t type, const std::vector<std::string>& texts,
                    std::string_view payload) {
    CClientDBlock block =
        CClientDBlock::Make(type, texts.empty() ? "" : texts[0], texts.size() < 2 ? "" : texts[1]);
    block.payload.assign(payload.begin(), payload.end());
    const std::vector<std::uint8_t> bytes = EncodeFrame(block);
    return {bytes.begin(), bytes.end()};
}

} // namespace

// `recv` takes a type and up to three strings, the third being the payload. `recvfile` takes its
// payload from a file. `frame` delivers its one string as the raw frame bytes, without encoding.
void CReplaySession::StepClient(Args args) {
    if (m_network) {
        throw StepError("client is refused with --network");
    }
    const std::string_view action = Word(args);
    if (action == "connect") {
        ClientConnect();
    } else if (action == "recv") {
        const std::uint32_t type = ParseType(Word(args));
        const std::vector<std::string> texts = Strings(args);
        if (texts.size() > 3) {
            throw StepError("client recv takes at most three strings");
        }
        ClientDeliver(FrameOf(type, texts, texts.size() == 3 ? texts[2] : ""));
    } else if (action == "recvfile") {
        const std::uint32_t type = ParseType(Word(args));
        std::vector<std::string> texts = Strings(args);
        if (texts.size() != 3) {
            throw StepError("client recvfile needs two strings and a path");
        }
        // The path is joined to m_folder with std::filesystem's operator/, so an absolute path
        // replaces the folder.
        std::ifstream in(m_folder / texts[2], std::ios::binary);
        if (!in) {
            throw StepError("cannot read '" + texts[2] + "'");
        }
        const std::string payload{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
        ClientDeliver(FrameOf(type, texts, payload));
    } else if (action == "frame") {
        const std::vector<std::string> texts = Strings(args);
        if (texts.size() != 1) {
            throw StepError("client frame needs one string");
        }
        ClientDeliver(texts[0]);
    } else if (action == "close") {
        ClientClose();
    } else {
        throw StepError("unknown client step '" + std::string(action) + "'");
    }
}

// Pumps the loop and the peer until the client is disconnected, everything is sent, or the shared
// five-second deadline passes. The second loop shares the same deadline, so both together never
// wait past it. The final RunPending and ServiceClientPeer pick up work that the last slice left
// queued.
void CReplaySession::AwaitClientSends() {
    CSideChannel& side = m_view->Side();
    const auto deadline = std::chrono::steady_clock::now() + CLIENT_WAIT;
    while (side.IsClientConnected() && !side.AllSent() &&
           std::chrono::steady_clock::now() < deadline) {
        m_loop.RunOnce(LOOP_SLICE_MS);
        ServiceClientPeer();
    }
    // A disconnect the step caused is seen through to its end.
    while (side.IsStopping() && std::chrono::steady_clock::now() < deadline) {
        m_loop.RunOnce(LOOP_SLICE_MS);
    }
    m_loop.RunPending();
    ServiceClientPeer();
}

// The step form is PANEL ACTION [N]. When N is absent, n stays -1.
void CReplaySession::StepPanel(Args args) {
    const std::string panel(Word(args));
    const std::string action(Word(args));
    const std::string_view number = Word(args);
    int n = -1;
    if (!number.empty()) {
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n);
        if (error != std::errc() || end != number.data() + number.size() || n < 0) {
            throw StepError("bad list position: " + std::string(number));
        }
    }
    CSideChannel& side = m_view->Side();
    const SidePanelState& panels = side.Panels();
    const std::string step = panel + " " + action;
    // Returns nullopt for -1 or an index past the end. With such an index, `help select` requests
    // nothing and `sounds select` clears the selection to an empty string.
    const auto entry = [n](const std::vector<std::string>& list) -> std::optional<std::string> {
        if (n < 0 || static_cast<std::size_t>(n) >= list.size()) {
            return std::nullopt;
        }
        return list[static_cast<std::size_t>(n)];
    };
    if (step == "boards index") {
        side.RequestBoardIndex();
    } else if (step == "boards select") {
        side.OpenBoard(static_cast<std::size_t>(n));
    } else if (step == "messages select") {
        side.ReadMessage(n);
    } else if (step == "boards post") {
        side.PostNewMessage();
    } else if (step == "boards reply") {
        side.PostReply();
    } else if (step == "boards delete") {
        // This deletes the panel's own selected message; N is not used.
        side.DeleteMessage(panels.selectedMessage);
    } else if (step == "help index") {
        side.RequestHelpIndex();
    } else if (step == "help select") {
        if (const std::optional<std::string> topic = entry(panels.helpTopics)) {
            side.RequestHelpFile(*topic);
        }
    } else if (step == "sounds request") {
        side.RequestSoundList();
    } else if (step == "sounds select") {
        m_selectedSound = entry(panels.soundList).value_or("");
    } else if (step == "sounds download") {
        side.RequestSoundDownload(m_selectedSound);
    } else {
        // An unknown pair throws here, before AwaitClientSends, so the loop is not pumped for it.
        throw StepError("panel '" + step + "' is not available in this version");
    }
    // Every recognised action is followed by pumping, so any blocks it sends are logged as events
    // by OnClientSend within this step.
    AwaitClientSends();
}

void CReplaySession::StepEditor(Args args) {
    if (Word(args) != "done") {
        throw StepError("editor takes done STRING");
    }
    const std::vector<std::string> texts = Strings(args);
    if (texts.size() != 1) {
        throw StepError("editor done needs one string");
    }
    m_view->Side().FinishEdit(texts[0]);
    AwaitClientSends();
}

void CReplaySession::ClientConnect() {
    // This must come before ConnectClient, so the peer knows, for the connection about to arrive,
    // whether the config makes it expect a SOCKS handshake.
    m_clientPeer->ExpectSocks(m_config.SocksEnabled != 0);
    CSideChannel& side = m_view->Side();
    side.ConnectClient();
    const auto deadline = std::chrono::steady_clock::now() + CLIENT_WAIT;
    // The peer is serviced inside the wait so that it accepts the connection and answers any SOCKS
    // handshake while the side channel is still connecting.
    while (side.IsConnecting() && std::chrono::steady_clock::now() < deadline) {
        ServiceClientPeer();
        m_loop.RunOnce(LOOP_SLICE_MS);
    }
    m_loop.RunPending();
    AwaitClientSends();
}

void CReplaySession::ClientDeliver(std::string_view frame) {
    CSideChannel& side = m_view->Side();
    // The count the side channel should reach once this frame is fully read. For example, 100
    // bytes already received plus a 12-byte frame gives 112.
    const std::size_t target = side.BytesReceived() + frame.size();
    // Short-circuit evaluation means nothing is sent when the client is not connected.
    if (!side.IsClientConnected() || !m_clientPeer->Send(frame)) {
        throw StepError("the client is not connected");
    }
    // Every byte read and passed on, or the connection ended over them.
    const auto start = std::chrono::steady_clock::now();
    while (side.IsClientConnected() && side.BytesReceived() < target &&
           std::chrono::steady_clock::now() < start + CLIENT_WAIT) {
        m_loop.RunOnce(LOOP_SLICE_MS);
        ServiceClientPeer();
    }
    m_loop.RunPending();
    // A link that ended reports it once its thread is gone.
    while (side.IsConnecting() && std::chrono::steady_clock::now() < start + CLIENT_WAIT) {
        m_loop.RunOnce(LOOP_SLICE_MS);
    }
    m_loop.RunPending();
    AwaitClientSends();
}

// Closes the peer's end, then waits until the side channel is neither connected nor connecting, or
// the deadline passes.
void CReplaySession::ClientClose() {
    CSideChannel& side = m_view->Side();
    m_clientPeer->Close();
    const auto deadline = std::chrono::steady_clock::now() + CLIENT_WAIT;
    while ((side.IsClientConnected() || side.IsConnecting()) &&
           std::chrono::steady_clock::now() < deadline) {
        m_loop.RunOnce(LOOP_SLICE_MS);
    }
    m_loop.RunPending();
}

// Replaces each occurrence of the install folder with "<install>". For example, folder "/opt/z"
// turns "/opt/z/a.txt" into "<install>/a.txt". The search resumes after the inserted mark, so the
// mark is never rescanned. An empty folder or "." is left alone.
std::string CReplaySession::WithoutInstallDir(std::string_view text) const {
    const std::string folder = m_config.InstallDir().string();
    std::string out(text);
    if (folder.empty() || folder == ".") {
        return out;
    }
    for (std::size_t at = out.find(folder); at != std::string::npos;
         at = out.find(folder, at + INSTALL_MARK.size())) {
        out.replace(at, folder.size(), INSTALL_MARK);
    }
    return out;
}

// The peer may be absent, in which case there is nothing to service.
void CReplaySession::ServiceClientPeer() {
    if (m_clientPeer) {
        m_clientPeer->Service();
    }
}

// Logs each block the client sends as "C> TYPE TEXT1 TEXT2 PAYLOAD", with the texts and payload
// each passed through QuoteString.
void CReplaySession::OnClientSend(const CClientDBlock& block) {
    const std::string payload(block.payload.begin(), block.payload.end());
    Event("C> " + std::to_string(block.type) + " " + QuoteString(block.Text1()) + " " +
          QuoteString(block.Text2()) + " " + QuoteString(payload));
}

// Only the Progress panel is watched. An event is logged only when its text differs from the last
// one logged, so repeated notifications with unchanged progress give a single event.
void CReplaySession::OnSidePanelChanged(SidePanel panel) {
    if (panel != SidePanel::Progress) {
        return;
    }
    const std::string text = m_view->Side().Panels().ProgressText();
    if (text != m_progressText) {
        m_progressText = text;
        Event("progress: " + EscapeText(text));
    }
}

void CReplaySession::DumpPanel(Args args) {
    const std::string_view name = Word(args);
    if (name == "motd") {
        DumpMotdPanel();
        return;
    }
    const SidePanelState& panels = m_view->Side().Panels();
    const auto lines = [this](const std::vector<std::string>& entries) {
        for (const std::string& entry : entries) {
            Event(QuoteString(entry));
        }
    };
    for (const TextPanel& panel : TEXT_PANELS) {
        if (panel.name == name) {
            // The panel's screen: the text through a screen of its own that answers nobody.
            CMudScreen screen(m_config);
            screen.ApplyScrollLines();
            screen.Layout(PANEL_COLUMNS * screen.ChWidth, PANEL_ROWS * screen.ChHeight);
            screen.AddText(panels.*panel.text);
            for (int row = 0; row <= screen.m_bufRow; ++row) {
                Event("|" + (screen.HasCodeCells() ? EscapeUtf8(screen.RowLineText(row))
                                                   : EscapeText(screen.RowString(row))));
            }
            return;
        }
    }
    if (name == "idlist") {
        std::vector<std::string> files;
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator(m_config.InstallDir() / "objids", error)) {
            if (entry.path().extension() == ".id") {
                files.push_back(entry.path().filename().string());
            }
        }
        std::sort(files.begin(), files.end());
        lines(files);
    } else if (name == "helplist") {
        lines(panels.helpTopics);
    } else if (name == "messages") {
        lines(panels.messages);
    } else if (name == "soundlist") {
        lines(panels.soundList);
    } else if (name == "boards") {
        for (const BoardRecord& board : panels.boards) {
            Event(QuoteString(board.name));
        }
    } else if (name == "datetime") {
        Event(QuoteString(panels.dateTime));
    } else if (name == "ping") {
        Event(QuoteString(panels.pingText));
    } else if (name == "map") {
        // Each map row becomes one event: the cell values in hexadecimal, separated by spaces. For
        // example, cells 10 and 255 give "a ff".
        for (int row = 0; row < SidePanelState::MAP_ROWS; ++row) {
            std::ostringstream line;
            line << std::hex;
            for (int column = 0; column < SidePanelState::MAP_COLUMNS; ++column) {
                line << (column == 0 ? "" : " ")
                     << static_cast<std::uint32_t>(panels.MapCell(row, column));
            }
            Event(line.str());
        }
    } else {
        throw StepError("panel '" + std::string(name) + "' is not available in this version");
    }
}

// An empty argument passes an empty path rather than the install folder itself.
void CReplaySession::DumpFile(Args args) {
    const std::string path(SkipBlanks(args));
    DumpTextFile(path.empty() ? std::filesystem::path() : m_config.InstallDir() / path);
}
