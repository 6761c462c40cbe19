/*
 * Runs a scenario file against the client, one step per line: RunStep looks up the first word in
 * STEPS (and "dump" looks up its own word in DUMPS) and calls the matching member with the rest of
 * the line. Without --network the constructor wires three in-process CReplayPeer listeners as the
 * dialers and resolvers for the main connection, the MOTD fetch and the side channel, and m_loop
 * gets !network, which is why tick is refused under --network. The session also serves the view as
 * UI host, sound player, observer and shell, turning each callback into an Event line on the
 * output unless benchmarking. Server bytes reach the client either straight through HandleReceived
 * when there is no socket, or through the peer socket one READ_SIZE chunk per client read. Strings
 * queued by "answer" steps are consumed in order by later dialogs.
 */
#include "ReplaySession.h"

#include "ProfileDump.h"
#include "RenderDump.h"
#include "ScenarioText.h"

#include "automation/RouteWindows.h"
#include "input/CommandPipeline.h"
#include "input/InputLine.h"
#include "input/KeyMap.h"
#include "platform/Tcp.h"
#include "screen/Utf8Decoder.h"
#include "sidechannel/SideChannel.h"

#include <sys/ioctl.h>

#include <charconv>
#include <chrono>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <thread>

namespace {

// One socket read takes at most this many bytes.
constexpr std::size_t READ_SIZE = 2047;
// How long a connect may take, and how long the loop waits at a time meanwhile.
constexpr auto CONNECT_WAIT = std::chrono::seconds(30);
// The wait loops run the event loop in slices this long, so the deadline and peer servicing are
// rechecked between slices.
constexpr int LOOP_SLICE_MS = 20;
// How long bytes sent on the loopback interface may take to arrive or to be closed.
constexpr auto DELIVERY_WAIT = std::chrono::seconds(5);

// Strips CR as well as blanks because RunFile reads the scenario in binary, so a CRLF line keeps
// its '\r'; an all-blank text gives an empty view.
std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\r");
    // last is inclusive, hence the +1: for "  ab \r" first is 2 and last is 3, giving "ab".
    return text.substr(first, last - first + 1);
}

// Splits off the first word of text; text keeps the rest, trimmed.
std::string_view NextWord(std::string_view& text) {
    text = Trim(text);
    // With one word left, end is npos, substr(0, npos) takes all of it and text becomes empty; for
    // "size 24 80" the word is "size" and text keeps "24 80".
    const std::size_t end = text.find_first_of(" \t");
    const std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : Trim(text.substr(end));
    return word;
}

// from_chars takes an optional minus but no plus sign or blanks, and the end check makes the whole
// word count, so "12x" or an empty word throws, as does a value outside int.
int ParseInt(std::string_view word, std::string_view what) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) {
        throw StepError("bad " + std::string(what) + ": " + std::string(word));
    }
    return value;
}

// The whole argument as one STRING.
std::string ParseStringArg(std::string_view args) {
    // ParseString reports through pos where the STRING ended; anything left after it makes pos
    // differ from the trimmed size and the argument is rejected.
    std::size_t pos = 0;
    args = Trim(args);
    std::optional<std::string> text = ParseString(args, pos);
    if (!text || pos != args.size()) {
        throw StepError("bad string: " + std::string(args));
    }
    return *text;
}

// Scales tick's seconds to the milliseconds the loop advances by.
constexpr std::int64_t MS_PER_SECOND = 1000;

// The keys a scenario can press, and the character each types after it goes down.
struct ReplayKey {
    // A character of 0 means the key types nothing after going down; Enter goes down as
    // InputKey::Other, so the CHAR_ENTER it types is what acts.
    std::string_view name;
    InputKey key;
    char character;
};

// Looked up by exact, case-sensitive name; a modifier prefix is split off by StepKey before the
// lookup.
constexpr ReplayKey REPLAY_KEYS[] = {
    {"F1", InputKey::F1, 0},
    {"F2", InputKey::F2, 0},
    {"F3", InputKey::F3, 0},
    {"F4", InputKey::F4, 0},
    {"F5", InputKey::F5, 0},
    {"F6", InputKey::F6, 0},
    {"F7", InputKey::F7, 0},
    {"F8", InputKey::F8, 0},
    {"F9", InputKey::F9, 0},
    {"F10", InputKey::F10, 0},
    {"F11", InputKey::F11, 0},
    {"F12", InputKey::F12, 0},
    {"KP0", InputKey::Keypad0, '0'},
    {"KP1", InputKey::Keypad1, '1'},
    {"KP2", InputKey::Keypad2, '2'},
    {"KP3", InputKey::Keypad3, '3'},
    {"KP4", InputKey::Keypad4, '4'},
    {"KP5", InputKey::Keypad5, '5'},
    {"KP6", InputKey::Keypad6, '6'},
    {"KP7", InputKey::Keypad7, '7'},
    {"KP8", InputKey::Keypad8, '8'},
    {"KP9", InputKey::Keypad9, '9'},
    {"KP-", InputKey::KeypadMinus, '-'},
    {"KP+", InputKey::KeypadPlus, '+'},
    {"Up", InputKey::Up, 0},
    {"Down", InputKey::Down, 0},
    {"PgUp", InputKey::PageUp, 0},
    {"PgDn", InputKey::PageDown, 0},
    {"Enter", InputKey::Other, static_cast<char>(CInputLine::CHAR_ENTER)},
};

// Returns a copy of the entry, or nullopt when no name matches.
std::optional<ReplayKey> ReplayKeyNamed(std::string_view name) {
    for (const ReplayKey& key : REPLAY_KEYS) {
        if (key.name == name) {
            return key;
        }
    }
    return std::nullopt;
}

// Raised for a table entry whose handler is null, so the step name is known but cannot run.
void NotBuilt(std::string_view what) {
    throw StepError("'" + std::string(what) + "' is not available in this version");
}

// Linear search of a fixed array whose size the template deduces; returns a pointer into the table
// itself, or nullptr when nothing matches.
template <typename Entry, std::size_t N>
const Entry* FindHandler(const Entry (&table)[N], std::string_view name) {
    for (const Entry& entry : table) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

constexpr std::size_t RGB_CHANNELS = 3;

// A colour written R,G,B, each 0 to 255.
Rgb ParseRgb(std::string_view word) {
    int channels[RGB_CHANNELS] = {};
    std::string_view rest = word;
    for (std::size_t i = 0; i < std::size(channels); ++i) {
        const std::size_t comma = rest.find(',');
        // A comma must follow each of the first two channels and none may follow the third: "1,2"
        // fails at the second channel, and "1,2,3,4" fails because a comma follows the third.
        if ((comma == std::string_view::npos) != (i + 1 == std::size(channels))) {
            throw StepError("bad colour: " + std::string(word));
        }
        channels[i] = ParseInt(rest.substr(0, comma), "colour");
        // Each channel must fit in a byte, 0 to 255, before the narrowing casts below.
        if (channels[i] < 0 || channels[i] > UINT8_MAX) {
            throw StepError("bad colour: " + std::string(word));
        }
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    return {static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
            static_cast<std::uint8_t>(channels[2])};
}

} // namespace

// The view is built first because every later call configures it; the peers exist only without
// --network, while the MOTD host and the side channel's send observer are set in both modes.
CReplaySession::CReplaySession(std::ostream& out, bool bench, bool network)
    : m_out(out), m_bench(bench), m_network(network), m_loop(!network) {
    m_view = std::make_unique<CChildView>(m_config, static_cast<UiHost&>(*this), m_loop);
    m_view->SetSoundPlayer(this);
    m_view->SetObserver(this);
    m_view->Input().SetShell(this);
    m_config.SetUiHost(static_cast<UiHost*>(this));
    m_config.SetSettingsStore(&m_settings);
    if (!m_network) {
        m_peer = std::make_unique<CReplayPeer>();
        m_view->SetDialer(m_peer->Dialer());
        m_view->SetResolver(CReplayPeer::Resolver());
        m_motdPeer = std::make_unique<CReplayPeer>();
        m_view->Motd().SetDialer(m_motdPeer->Dialer());
        m_view->Motd().SetResolver(CReplayPeer::Resolver());
        m_clientPeer = std::make_unique<CReplayPeer>();
        m_view->Side().SetDialer(m_clientPeer->Dialer());
        m_view->Side().SetResolver(CReplayPeer::Resolver());
    }
    m_view->Motd().SetHost(this);
    // Blocks the client sends on the side channel go to OnClientSend.
    m_view->Side().SetSendObserver([this](const CClientDBlock& block) { OnClientSend(block); });
}

CReplaySession::~CReplaySession() = default;

// Completed screen lines are reported only after a "trace lines" step has switched this on.
void CReplaySession::OnLineCompleted(const ScreenRecord& record) {
    if (m_traceLines) {
        Event("line: " + EscapeText(record.text) + (record.repeated() ? " (repeated)" : ""));
    }
}

void CReplaySession::OnBytesSent(std::string_view bytes) {
    Event("> " + QuoteString(bytes));
}

void CReplaySession::OnRouteLine(int window, std::string_view line) {
    Event("route " + std::to_string(window) + ": " + EscapeText(line));
}

void CReplaySession::NavigateWebView(std::string_view address) {
    Event("web: " + EscapeText(address));
}

// The scenario's folder is kept so recvfile names resolve next to the scenario; any StepError is
// rethrown as path:line: message, so the first failing step ends the run.
void CReplaySession::RunFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw StepError(path.string() + ": cannot open the scenario");
    }
    m_folder = path.parent_path();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        try {
            RunStep(line);
            // What the step made the client send is read off its socket.
            ServicePeer();
            ServiceClientPeer();
        } catch (const StepError& error) {
            throw StepError(path.string() + ":" + std::to_string(number) + ": " + error.what());
        }
    }
}

// Step names for RunStep; each maps to a member taking the rest of the line.
const CReplaySession::NamedHandler CReplaySession::STEPS[] = {
    {"set", &CReplaySession::StepSet},           {"size", &CReplaySession::StepSize},
    {"connect", &CReplaySession::StepConnect},   {"recv", &CReplaySession::StepRecv},
    {"recvfile", &CReplaySession::StepRecvFile}, {"close", &CReplaySession::StepClose},
    {"answer", &CReplaySession::StepAnswer},     {"trace", &CReplaySession::StepTrace},
    {"dump", &CReplaySession::StepDump},         {"autoconnect", &CReplaySession::StepAutoConnect},
    {"socks", &CReplaySession::StepSocks},       {"wait", &CReplaySession::StepWait},
    {"save", &CReplaySession::StepSave},         {"load", &CReplaySession::StepLoad},
    {"type", &CReplaySession::StepType},         {"key", &CReplaySession::StepKey},
    {"tick", &CReplaySession::StepTick},         {"select", &CReplaySession::StepSelect},
    {"hilite", &CReplaySession::StepHilite},     {"client", &CReplaySession::StepClient},
    {"panel", &CReplaySession::StepPanel},       {"editor", &CReplaySession::StepEditor},
    {"motd", &CReplaySession::StepMotd},         {"player", &CReplaySession::StepPlayer},
    {"trigger", &CReplaySession::StepTrigger},
};

// Names that "dump" accepts; each handler gets whatever follows the name.
const CReplaySession::NamedHandler CReplaySession::DUMPS[] = {
    {"screen", &CReplaySession::DumpScreen}, {"attrs", &CReplaySession::DumpAttrs},
    {"cursor", &CReplaySession::DumpCursor}, {"settings", &CReplaySession::DumpSettings},
    {"render", &CReplaySession::DumpRender}, {"list", &CReplaySession::DumpList},
    {"vars", &CReplaySession::DumpVars},     {"log", &CReplaySession::DumpLog},
    {"route", &CReplaySession::DumpRoute},   {"panel", &CReplaySession::DumpPanel},
    {"file", &CReplaySession::DumpFile},
};

// Blank lines and lines starting with '#' are skipped; the remainder after the step word is passed
// on already trimmed.
void CReplaySession::RunStep(std::string_view line) {
    std::string_view args = Trim(line);
    if (args.empty() || args.front() == '#') {
        return;
    }
    const std::string_view step = NextWord(args);
    const NamedHandler* entry = FindHandler(STEPS, step);
    if (entry == nullptr) {
        throw StepError("unknown step '" + std::string(step) + "'");
    }
    if (entry->run == nullptr) {
        NotBuilt(step);
    }
    (this->*entry->run)(args);
}

// A name is looked up first as a classic config key and then as a modern setting, and the classic
// key wins when both exist.
void CReplaySession::StepSet(Args args) {
    const std::string_view key = NextWord(args);
    const ZezConfigKey* entry = FindZezConfigKey(key);
    const ModernSettingKey* modern = FindModernSettingKey(key);
    if (entry == nullptr && modern == nullptr) {
        throw StepError("unknown setting '" + std::string(key) + "'");
    }
    if (args.empty()) {
        throw StepError("set needs a value");
    }
    std::string value;
    if (args.front() == '"') {
        value = ParseStringArg(args);
    } else {
        // Unquoted values must be integers and are written back in canonical form, so "007" is
        // stored as "7".
        value = std::to_string(ParseInt(args, "number"));
    }
    if (entry != nullptr) {
        SetZezConfigValue(m_config, *entry, value);
    } else {
        SetModernSetting(m_config.modern, *modern, value);
    }
    // Applied at once so later steps see the new value.
    ApplySettings();
}

// Layout works in pixels, so rows and columns are scaled by the cell size; with 8 by 16 cells,
// "size 24 80" lays out 640 by 384.
void CReplaySession::StepSize(Args args) {
    const int rows = ParseInt(NextWord(args), "row count");
    const int cols = ParseInt(NextWord(args), "column count");
    if (rows <= 0 || cols <= 0 || !args.empty()) {
        throw StepError("size needs a positive row and column count");
    }
    CMudScreen& screen = m_view->Screen();
    screen.Layout(cols * screen.ChWidth, rows * screen.ChHeight);
}

// ExpectConnection runs before Connect so the peer knows whether a SOCKS request will arrive
// first.
void CReplaySession::StepConnect(Args /*args*/) {
    ExpectConnection();
    m_view->Connect();
    AwaitConnectResult();
}

void CReplaySession::StepAutoConnect(Args /*args*/) {
    ExpectConnection();
    m_view->AutoConnect();
    AwaitConnectResult();
}

// Sets the reply code of the main peer only; the MOTD peer keeps its own.
void CReplaySession::StepSocks(Args args) {
    if (m_network) {
        throw StepError("socks is refused with --network");
    }
    const int status = ParseInt(NextWord(args), "SOCKS reply code");
    if (status < 0 || status > UINT8_MAX || !args.empty()) {
        throw StepError("socks needs a reply code from 0 to 255");
    }
    m_peer->SetSocksReply(static_cast<std::uint8_t>(status));
}

// Marking that a connect step ran stops Receive from later attaching a quiet connection.
void CReplaySession::ExpectConnection() {
    m_connectStepRan = true;
    if (m_peer) {
        m_peer->ExpectSocks(m_config.SocksEnabled != 0);
    }
}

// The peer is serviced on every slice so it accepts the connection and answers any SOCKS request
// while the client's connect is pending; a timeout does not fail the step, and the final
// RunPending and service pick up what the client did and sent once connected.
void CReplaySession::AwaitConnectResult() {
    const auto deadline = std::chrono::steady_clock::now() + CONNECT_WAIT;
    while (m_view->IsConnecting() && std::chrono::steady_clock::now() < deadline) {
        ServicePeer();
        m_loop.RunOnce(LOOP_SLICE_MS);
    }
    m_loop.RunPending();
    ServicePeer();
}

// "motd connect" dials the MOTD peer, honouring the SOCKS setting; "motd reply STRING" sends bytes
// from that peer and closes it.
void CReplaySession::StepMotd(Args args) {
    const std::string_view action = NextWord(args);
    if (action == "connect" && args.empty()) {
        if (m_motdPeer) {
            m_motdPeer->ExpectSocks(m_config.SocksEnabled != 0);
        }
        m_view->ConnectMotd();
        AwaitMotd([this] { return !m_view->Motd().IsConnecting(); });
        return;
    }
    if (action != "reply") {
        throw StepError("motd takes 'connect' or 'reply STRING'");
    }
    RefuseOnNetwork("motd reply");
    const std::string bytes = ParseStringArg(args);
    // Service accepts the waiting connection, so the connected check below reflects an earlier
    // "motd connect".
    m_motdPeer->Service();
    if (!m_motdPeer->Connected()) {
        throw StepError("motd reply needs a connection: motd connect first");
    }
    m_motdPeer->Send(bytes);
    // Closing marks the end of the reply; the wait then lasts until the client's MOTD fetch is no
    // longer open, or until the connect timeout.
    m_motdPeer->Close();
    AwaitMotd([this] { return !m_view->Motd().IsOpen(); });
}

// Same pattern as AwaitConnectResult with a caller's completion test, servicing the MOTD peer on
// each slice.
void CReplaySession::AwaitMotd(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + CONNECT_WAIT;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        if (m_motdPeer) {
            m_motdPeer->Service();
        }
        m_loop.RunOnce(LOOP_SLICE_MS);
    }
    m_loop.RunPending();
}

// Stored for DumpMotdPanel; the notice is derived from the reply's version.
void CReplaySession::ShowMotd(const MotdReply& reply) {
    m_motdText = reply.text;
    m_motdNotice = MotdNoticeFor(reply.version);
}

void CReplaySession::MotdProgress(std::size_t received, std::size_t expected) {
    Event("progress: " + std::to_string(received) + "/" + std::to_string(expected));
}

void CReplaySession::DumpMotdPanel() {
    if (!m_motdText) {
        Event("(missing)");
        return;
    }
    // Lines as the window's text box breaks them: at CR LF, or at a lone LF.
    std::string_view text = *m_motdText;
    for (;;) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A CR is dropped only before an LF, so "a\r\nb\n" prints "a", "b" and a final empty line
        // for the text after the last LF.
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        Event(QuoteString(line));
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    Event("button: " + EscapeText(m_motdNotice.buttonText) +
          (m_motdNotice.enabled ? " (enabled)" : " (disabled)"));
}

void CReplaySession::ServicePeer() {
    if (m_peer) {
        m_peer->Service();
    }
}

// Real time only: the seconds may be fractional and are truncated to milliseconds, so 1.5 waits
// 1500 ms and 0.0004 waits 0.
void CReplaySession::StepWait(Args args) {
    if (!m_network) {
        throw StepError("wait needs --network");
    }
    double seconds = 0;
    const std::string text(args);
    std::size_t used = 0;
    try {
        seconds = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // used stays 0 when stod throws, so empty or unparsable text is rejected along with trailing
    // junk and negative values.
    if (used == 0 || used != text.size() || seconds < 0) {
        throw StepError("bad wait: " + text);
    }
    m_loop.RunFor(static_cast<std::int64_t>(seconds * 1000));
}

void CReplaySession::StepRecv(Args args) {
    RefuseOnNetwork("recv");
    Receive(ParseStringArg(args));
}

void CReplaySession::StepRecvFile(Args args) {
    RefuseOnNetwork("recvfile");
    // The name is joined to the scenario's folder; an empty name is rejected even if the folder
    // itself opens.
    const std::filesystem::path path = m_folder / std::filesystem::path(std::string(args));
    std::ifstream in(path, std::ios::binary);
    if (args.empty() || !in) {
        throw StepError("cannot read '" + std::string(args) + "'");
    }
    // The whole file is read as raw bytes and received as if the server sent them.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Receive(bytes);
}

// Closing a connection that is not up does nothing.
void CReplaySession::StepClose(Args /*args*/) {
    RefuseOnNetwork("close");
    if (!m_view->IsConnected()) {
        return;
    }
    if (m_view->SocketFd() < 0) {
        // The connection the runner assumed: closing it reads as the end of the stream.
        m_view->OnReceive(tcp::NOT_CONNECTED);
        return;
    }
    // With a real socket the server closes its end and the loop runs until the client notices the
    // disconnect, for at most DELIVERY_WAIT.
    m_peer->Close();
    const auto deadline = std::chrono::steady_clock::now() + DELIVERY_WAIT;
    while (m_view->IsConnected() && std::chrono::steady_clock::now() < deadline) {
        m_loop.RunOnce(LOOP_SLICE_MS);
    }
}

void CReplaySession::RefuseOnNetwork(std::string_view step) const {
    if (m_network) {
        throw StepError(std::string(step) + " is refused with --network");
    }
}

// Answers form a queue consumed first in, first out by later prompts.
void CReplaySession::StepAnswer(Args args) {
    m_answers.push_back(ParseStringArg(args));
}

void CReplaySession::StepTrace(Args args) {
    if (NextWord(args) != "lines") {
        throw StepError("trace takes 'lines'");
    }
    m_traceLines = true;
}

void CReplaySession::StepDump(Args args) {
    const std::string_view what = NextWord(args);
    const NamedHandler* entry = FindHandler(DUMPS, what);
    if (entry == nullptr) {
        throw StepError("unknown dump '" + std::string(what) + "'");
    }
    if (entry->run == nullptr) {
        NotBuilt("dump " + std::string(what));
    }
    (this->*entry->run)(args);
}

void CReplaySession::DumpScreen(Args /*args*/) {
    DumpScreenRows(m_view->Screen());
}

// The window number is checked with CRouteWindows::IsWindow before the route screen is read.
void CReplaySession::DumpRoute(Args args) {
    const int window = ParseInt(NextWord(args), "route window");
    if (!CRouteWindows::IsWindow(window)) {
        throw StepError("dump route takes a window from 1 to 4");
    }
    DumpScreenRows(m_view->Routes().Screen(window));
}

void CReplaySession::DumpScreenRows(const CMudScreen& screen) {
    // Rows 0 through the buffer row are printed, each after a '|', as UTF-8 when the screen holds
    // code cells and as plain text otherwise.
    for (int row = 0; row <= screen.m_bufRow; ++row) {
        Event("|" + (screen.HasCodeCells() ? EscapeUtf8(screen.RowLineText(row))
                                           : EscapeText(screen.RowString(row))));
    }
}

void CReplaySession::DumpAttrs(Args /*args*/) {
    const CMudScreen& screen = m_view->Screen();
    for (int row = 0; row <= screen.m_bufRow; ++row) {
        std::ostringstream line;
        // The row number goes out before std::hex takes effect, so it stays decimal.
        line << '@' << row << std::hex;
        const std::uint32_t* attr = screen.RowAttr(row);
        const int used = static_cast<int>(screen.RowString(row).size());
        // Equal neighbouring attributes merge into one range: a four-cell row with attributes 7,
        // 7, 7 and 0x1f prints "@0 0-2:7 3-3:1f", ranges decimal and values hex.
        for (int first = 0; first < used;) {
            int last = first;
            while (last + 1 < used && attr[last + 1] == attr[first]) {
                ++last;
            }
            line << ' ' << std::dec << first << '-' << last << ':' << std::hex << attr[first];
            first = last + 1;
        }
        Event(line.str());
    }
}

void CReplaySession::DumpCursor(Args /*args*/) {
    const CMudScreen& screen = m_view->Screen();
    Event("cursor buf=" + std::to_string(screen.m_bufRow) + "," + std::to_string(screen.m_bufCol) +
          " page=" + std::to_string(screen.m_cursorRow) + "," + std::to_string(screen.m_cursorCol) +
          " base=" + std::to_string(screen.m_baseRow));
}

// Integer fields print bare and string fields as quoted STRINGs.
void CReplaySession::DumpSettings(Args /*args*/) {
    for (const ZezConfigKey& key : ZezConfigKeys()) {
        const std::string value = ZezConfigValueText(m_config, key);
        Event(std::string(key.name) + "=" + (key.intField != nullptr ? value : QuoteString(value)));
    }
}

// The page as the window paints it: its runs as text, or with ansi drawn in terminal
// colours for a person to look at.
void CReplaySession::DumpRender(Args args) {
    // No word prints the runs as text; "ansi" prints them with terminal colours.
    const std::string_view form = NextWord(args);
    if (!form.empty() && form != "ansi") {
        throw StepError("dump render takes nothing or 'ansi'");
    }
    const CRunOptions options = RunOptionsFor(m_config);
    const CMudScreen& screen = m_view->Screen();
    for (const std::string& line :
         form.empty() ? RenderRunLines(screen, options) : RenderTerminalLines(screen, options)) {
        Event(line);
    }
}

// DumpProfileList returns nullopt for a list name it does not know.
void CReplaySession::DumpList(Args args) {
    const std::optional<std::vector<std::string>> lines = DumpProfileList(m_config, args);
    if (!lines) {
        throw StepError("unknown list '" + std::string(args) + "'");
    }
    for (const std::string& text : *lines) {
        Event(text);
    }
}

// With load false the profile is only selected; with load true its config is read and the view
// reapplies settings.
void CReplaySession::UseProfile(const std::filesystem::path& installDir, const std::string& name,
                                bool load) {
    m_config.SetProfile(installDir, name);
    if (load) {
        m_config.LoadConfig(std::nullopt, true);
        ApplySettings();
    }
}

void CReplaySession::StepSave(Args /*args*/) {
    // A profile that does not exist yet gets its directory, as creating a profile does.
    std::error_code error;
    // The error code is taken so a directory that already exists, or cannot be made, does not
    // throw here; SaveConfig runs either way.
    std::filesystem::create_directories(m_config.ProfilePath("").parent_path(), error);
    m_config.SaveConfig();
}

void CReplaySession::StepLoad(Args /*args*/) {
    m_config.LoadConfig(std::nullopt, true);
    ApplySettings();
}

// The quiet attach needs all three conditions: not connected, no connect step run, and the main
// peer never having accepted a connection.
void CReplaySession::Receive(std::string_view bytes) {
    m_bytesReceived += bytes.size();
    if (!m_view->IsConnected() && !m_connectStepRan && !m_peer->EverAccepted()) {
        // A scenario that never connects is about the screen: the session counts as
        // connected, quietly, from the first bytes the server sends.
        m_view->AttachConnection(this);
    }
    // Bytes go out in READ_SIZE chunks: 5000 bytes become 2047, 2047 and 906.
    for (std::size_t at = 0; at < bytes.size(); at += READ_SIZE) {
        const std::string_view chunk = bytes.substr(at, READ_SIZE);
        if (!m_view->IsConnected()) {
            // Nothing reads a socket that is not connected.
            continue;
        }
        // With no socket the chunk goes straight into the view; with a socket it travels through
        // the peer.
        if (m_view->SocketFd() < 0) {
            m_view->HandleReceived(reinterpret_cast<const std::uint8_t*>(chunk.data()),
                                   chunk.size());
            continue;
        }
        Deliver(chunk);
    }
}

// A failed send means the connection is gone and the chunk is dropped.
void CReplaySession::Deliver(std::string_view chunk) {
    if (!m_peer->Send(chunk)) {
        return;
    }
    // The client reads only once the whole chunk has arrived, and the next chunk is sent
    // only after that read, so that every chunk is exactly one read.
    const auto deadline = std::chrono::steady_clock::now() + DELIVERY_WAIT;
    bool arrived = false;
    while (std::chrono::steady_clock::now() < deadline) {
        const int fd = m_view->SocketFd();
        int pending = 0;
        // A missing socket or a failing FIONREAD ends the wait.
        if (fd < 0 || ioctl(fd, FIONREAD, &pending) != 0) {
            break;
        }
        // Once the full chunk has been seen, pending events run until the client has read it all,
        // and a pending count of 0 ends the wait.
        arrived = arrived || pending >= static_cast<int>(chunk.size());
        if (!arrived) {
            std::this_thread::yield();
        } else if (pending > 0) {
            m_loop.RunPending();
        } else {
            break;
        }
    }
    // Picks up whatever the client sent back while handling the chunk.
    ServicePeer();
}

// Bench runs print nothing, so only the work is timed.
void CReplaySession::Event(std::string_view line) {
    if (!m_bench) {
        m_out << line << '\n';
    }
}

void CReplaySession::StatusLine(std::string_view text) {
    Event("status: " + EscapeText(WithoutInstallDir(text)));
}

void CReplaySession::MessageBox(std::string_view text, std::string_view /*caption*/) {
    Event("box: " + EscapeText(text));
}

// Gives nullopt once the queue is empty.
std::optional<std::string> CReplaySession::NextAnswer() {
    if (m_answers.empty()) {
        return std::nullopt;
    }
    std::string answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer;
}

// Only an exact "yes" answer returns true; any other answer, or none, is false.
bool CReplaySession::AskYesNo(std::string_view prompt) {
    Event("ask: " + EscapeText(prompt));
    return NextAnswer() == "yes";
}

// The initial text is ignored; the queued answer, or nullopt when none is left, is the result.
std::optional<std::string> CReplaySession::AskText(std::string_view prompt,
                                                   std::string_view /*initial*/) {
    Event("ask: " + EscapeText(prompt));
    return NextAnswer();
}

// A two-field dialog: "ok" takes the fields as filled in, "cancel" or no answer cancels, and
// any other answer is the two fields separated by a tab (ticking "Copy to config.").
std::optional<DialogPair> CReplaySession::AskPair(std::string_view title, std::string_view first,
                                                  std::string_view second) {
    Event("ask: " + EscapeText(title));
    const std::optional<std::string> answer = NextAnswer();
    if (!answer || *answer == "cancel") {
        return std::nullopt;
    }
    if (*answer == "ok") {
        return DialogPair{std::string(first), std::string(second), false};
    }
    // "host\t4000" gives the pair host and 4000; "host" alone replaces only the first field and
    // keeps the second; both tick the copy box.
    const std::size_t tab = answer->find('\t');
    if (tab == std::string::npos) {
        return DialogPair{*answer, std::string(second), true};
    }
    return DialogPair{answer->substr(0, tab), answer->substr(tab + 1), true};
}

std::optional<DialogPair> CReplaySession::AskMudAddress(std::string_view address,
                                                        std::string_view port) {
    return AskPair("DezUzivoz IP Address Dialog", address, port);
}

std::optional<DialogPair> CReplaySession::AskUserInfo(std::string_view user,
                                                      std::string_view password) {
    return AskPair("DezUzivoz User Info Dialog", user, password);
}

// Reports every byte as written, so the view treats the send as complete.
long CReplaySession::Send(const std::uint8_t* /*bytes*/, std::size_t length) {
    // The observer has shown the bytes; the in-process peer takes them all.
    return static_cast<long>(length);
}

void CReplaySession::PlayFile(std::string_view path) {
    Event("sound: " + EscapeText(WithoutInstallDir(path)));
}

void CReplaySession::Beep(int hz, int ms) {
    Event("beep: " + std::to_string(hz) + " " + std::to_string(ms));
}

// Stopping all sound also ends a running player, unlike StopWaves.
void CReplaySession::StopAll() {
    m_playerRunning = false;
    Event("stop sound");
}

// The player counts as running until StopAll or a "player end" step.
int CReplaySession::StartPlayer(std::string_view path, bool /*minimized*/) {
    Event("sound: " + EscapeText(WithoutInstallDir(path)));
    m_playerRunning = true;
    return PLAYER_STARTED;
}

void CReplaySession::StopWaves() {
    Event("stop sound");
}

// Only the exact word "end" is accepted.
void CReplaySession::StepPlayer(Args args) {
    if (args != "end") {
        throw StepError("player: expected end");
    }
    m_playerRunning = false;
}

// Logs the target and reports success so the caller goes on as if it opened.
bool CReplaySession::Open(std::string_view target) {
    Event("open: " + EscapeText(target));
    return true;
}

void CReplaySession::StepType(Args args) {
    const std::string text = ParseStringArg(args);
    CInputLine& input = m_view->InputLine();
    // In UTF-8 mode the decoder turns the STRING's bytes into code points; otherwise each byte is
    // passed as unsigned so bytes from 0x80 up do not go negative.
    if (input.Utf8()) {
        // The characters the STRING's UTF-8 bytes stand for, as a keyboard gives them.
        CUtf8Decoder decoder;
        char32_t codes[CUtf8Decoder::MAX_OUT];
        for (const char c : text) {
            const int n = decoder.Feed(static_cast<std::uint8_t>(c), codes);
            for (int k = 0; k < n; ++k) {
                input.Char(codes[k]);
            }
        }
    } else {
        for (const char c : text) {
            input.Char(static_cast<unsigned char>(c));
        }
    }
    // The typed line is always followed by Enter, and pending events run so its effects are
    // visible to the next step.
    input.Char(CInputLine::CHAR_ENTER);
    m_loop.RunPending();
}

void CReplaySession::StepKey(Args args) {
    std::string_view name = Trim(args);
    KeyModifiers mods;
    // One modifier prefix, "S-", "C-" or "A-", may precede the name, so "C-F5" is Ctrl with F5;
    // "KP-" is not split because its second character is 'P'.
    if (name.size() > 2 && name[1] == '-') {
        switch (name[0]) {
        case 'S':
            mods.shift = true;
            break;
        case 'C':
            mods.ctrl = true;
            break;
        case 'A':
            mods.leftAlt = true;
            break;
        default:
            throw StepError("unknown key '" + std::string(name) + "'");
        }
        name.remove_prefix(2);
    }
    const std::optional<ReplayKey> key = ReplayKeyNamed(name);
    if (!key) {
        throw StepError("unknown key '" + std::string(args) + "'");
    }
    // As the window delivers a key press: the key goes down, then the character it types
    // follows; the input line drops that character after a key it used fully.
    CInputLine& input = m_view->InputLine();
    input.KeyDown(key->key, mods);
    if (key->character != 0) {
        input.Char(static_cast<unsigned char>(key->character));
    }
    m_loop.RunPending();
}

// Advances the manual clock by whole seconds, one by default; the count is widened before scaling,
// so 3 gives 3000 ms without int overflow.
void CReplaySession::StepTick(Args args) {
    if (m_network) {
        throw StepError("tick needs the manual clock; use wait with --network");
    }
    const int seconds = args.empty() ? 1 : ParseInt(NextWord(args), "second count");
    if (seconds < 0) {
        throw StepError("tick needs a count of seconds");
    }
    m_loop.Advance(static_cast<std::int64_t>(seconds) * MS_PER_SECOND);
}

// Four integers: row and column to start, then row and column to end.
void CReplaySession::StepSelect(Args args) {
    int cells[4] = {};
    for (int& cell : cells) {
        cell = ParseInt(NextWord(args), "cell");
    }
    if (!args.empty()) {
        throw StepError("select needs a row and column to start and to end");
    }
    // A drag of the mouse from one cell to the other.
    CMudScreen& screen = m_view->Screen();
    screen.StartSelection(cells[0], cells[1]);
    screen.ExtendSelection(cells[2], cells[3]);
    screen.EndSelection();
}

// Hilites accumulate; the lookup returns the colours of the first added text found in a row, so
// earlier entries win.
void CReplaySession::StepHilite(Args args) {
    args = Trim(args);
    std::size_t pos = 0;
    std::optional<std::string> text = ParseString(args, pos);
    if (!text) {
        throw StepError("hilite needs a STRING and two colours");
    }
    args.remove_prefix(pos);
    const Rgb textColor = ParseRgb(NextWord(args));
    const Rgb backColor = ParseRgb(NextWord(args));
    if (!args.empty()) {
        throw StepError("hilite needs a STRING and two colours");
    }
    m_hilites.push_back({std::move(*text), {textColor, backColor}});
    InstallHilites();
}

// The new trigger goes to the front of the list, ahead of existing ones, and the automation edit
// count is bumped.
void CReplaySession::StepTrigger(Args args) {
    constexpr char USAGE[] = "trigger needs a STRING, a route and an optional STRING";
    args = Trim(args);
    std::size_t pos = 0;
    std::optional<std::string> pattern = ParseString(args, pos);
    if (!pattern) {
        throw StepError(USAGE);
    }
    args.remove_prefix(pos);
    TriggerRec trigger;
    trigger.pattern = std::move(*pattern);
    // The route is parsed but not range-checked here.
    trigger.route = ParseInt(NextWord(args), "route");
    args = Trim(args);
    if (!args.empty()) {
        pos = 0;
        std::optional<std::string> reaction = ParseString(args, pos);
        if (!reaction || !Trim(args.substr(pos)).empty()) {
            throw StepError(USAGE);
        }
        trigger.reaction = std::move(*reaction);
    }
    m_config.triggers.push_front(std::move(trigger));
    m_config.automationEdits.Bump();
}

// The lookup reads m_hilites when a row is checked, through the captured this, so it sees every
// hilite added so far.
void CReplaySession::InstallHilites() {
    m_view->Screen().SetHiliteLookup(
        [this](std::string_view rowText) -> std::optional<HiliteColors> {
            for (const ReplayHilite& hilite : m_hilites) {
                if (rowText.find(hilite.text) != std::string_view::npos) {
                    return hilite.colors;
                }
            }
            return std::nullopt;
        });
}

void CReplaySession::ApplySettings() {
    m_view->ApplySettings();
    // The runner's hilites stay in force whatever lookup the session sets up again.
    if (!m_hilites.empty()) {
        InstallHilites();
    }
}

// Numeric variables print as numbers and the others as quoted STRINGs.
void CReplaySession::DumpVars(Args /*args*/) {
    for (const UserVarRec& var : m_config.vars) {
        Event("@" + var.name + " = " +
              (var.type == UserVarRec::TYPE_NUMERIC ? std::to_string(var.numValue)
                                                    : QuoteString(var.strValue)));
    }
}

void CReplaySession::DumpLog(Args /*args*/) {
    DumpTextFile(m_view->Log().Path());
}

// An empty path or an unopenable file prints "(missing)"; each line loses a trailing CR and is
// printed as a quoted STRING.
void CReplaySession::DumpTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in) {
        Event("(missing)");
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        Event(QuoteString(line));
    }
}
