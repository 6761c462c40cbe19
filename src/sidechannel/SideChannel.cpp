/*
 * Drives the session side of the client-server connection on the user-interface thread.
 * ConnectClient reads the address and login from the configuration and hands a job to the
 * CClientLink, whose network thread reports back through the ClientLinkListener overrides here. A
 * successful connect queues the login request at once, while a failed or ended one clears the
 * connected flag and the progress counts. The request methods check the panel state, build dblocks
 * and push them through Send, which shows each one to the optional observer before queueing it.
 * Each panel change is reported to the host per panel.
 */
#include "sidechannel/SideChannel.h"

#include "common/LocalFile.h"
#include "common/WrapInt.h"
#include "platform/Tcp.h"
#include "profile/ConnectSettings.h"
#include "profile/ZezConfig.h"
#include "sidechannel/MessageTypes.h"
#include "sidechannel/PanelRules.h"
#include "sidechannel/SideChannelHost.h"

#include <chrono>
#include <sstream>

namespace {

// The client link dials one port above the mud port: a mud port of 4000 makes the link connect to
// 4001.
constexpr int CLIENT_PORT_OFFSET = 1;

std::int64_t SystemMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

CSideChannel::CSideChannel(CZezConfig& config, SideChannelHost& host, EventLoop& loop)
    : m_config(config), m_host(host), m_dialer(tcp::Connect), m_resolver(tcp::ResolveForSocks),
      m_nowMs(SystemMs), m_link(loop, *this) {}

CSideChannel::~CSideChannel() = default;

void CSideChannel::Status(std::string_view text) {
    m_host.ShowMessage(text, false);
}

void CSideChannel::Screen(std::string_view text) {
    m_host.ShowMessage(text, true);
}

void CSideChannel::Debug(std::string_view text) {
    if (m_config.ClientDebug) {
        Status(text);
    }
}

void CSideChannel::Changed(SidePanel panel) {
    m_host.PanelChanged(panel);
}

std::int64_t CSideChannel::NowMs() const {
    return m_nowMs();
}

std::filesystem::path CSideChannel::InstallFolder(std::string_view name) const {
    return m_config.InstallDir() / std::string(name);
}

// ---------------------------------------------------------------------------------------
// Connecting

void CSideChannel::ConnectClient() {
    // Connected comes first: the network thread lives on while connected, so the
    // connecting check alone would hide this answer.
    if (m_connected) {
        Screen("DezUzivoz: Already connected.");
        return;
    }
    // With m_connected false, a live thread means a connect is still in progress.
    if (m_link.HasThread()) {
        Screen("DezUzivoz: Already connecting to " + m_serverHost + ":" +
               std::to_string(m_port + CLIENT_PORT_OFFSET) + " ... ");
        return;
    }
    if (!m_config.ValidateConfig()) {
        m_host.MessageBox("DezUzivoz: Invalid configuration (Options->Config to edit).",
                          "Error...");
        return;
    }
    std::string host;
    std::string port;
    if (!m_config.GetMudAddress(host, port)) {
        return;
    }
    std::string user;
    std::string password;
    if (!m_config.GetUserInfo(user, password)) {
        return;
    }
    // These are kept before connecting so that the already-connecting text and the login sent on
    // connect use them.
    m_serverHost = host;
    m_port = CZezConfig::AsInt(port);
    m_user = user;
    m_password = password;
    Screen("DezUzivoz: Connecting to " + host + ":" + port + " ...");

    ClientLinkJob job;
    job.host = host;
    job.port = m_port + CLIENT_PORT_OFFSET;
    CopyConnectSettings(m_config, job);
    job.dial = m_dialer;
    job.resolve = m_resolver;
    m_link.Connect(std::move(job));
}

void CSideChannel::DisconnectClient() {
    // Stop only asks the thread to end; the closed report comes later through
    // OnLinkConnect(false), which clears m_connected.
    m_link.Stop();
    m_host.StopSounds();
}

void CSideChannel::OnClientConnect(bool ok) {
    if (ok) {
        m_connected = true;
        if (m_config.ClientDebug) {
            Screen("DezUzivoz: Client thread connected...");
        }
        m_config.CliCons = WrapAdd(m_config.CliCons, 1);
        PlayActivitySound(m_config.ClientConWav);
        Debug("(C) MSGSEND: login_request.");
        // The login is queued as the first dblock once connected, built from the user and password
        // saved by ConnectClient.
        Send(CClientDBlock::Make(dblock::LOGIN_REQUEST, m_user, m_password));
        return;
    }
    // The text is picked before m_connected is cleared. An ended connection says it is
    // disconnecting and plays the disconnect sound, while a connect that never succeeded says the
    // connection failed.
    Screen(m_connected ? "DezUzivoz: Disconnecting ..." : "DezUzivoz: Connection failed.");
    if (m_connected) {
        PlayActivitySound(m_config.ClientDisconWav);
    }
    m_connected = false;
    // Zeroing both counts resets the progress panel for the next connection.
    m_panels.progressReceived = 0;
    m_panels.progressExpected = 0;
    Changed(SidePanel::Progress);
    m_host.StopSounds();
}

void CSideChannel::PlayActivitySound(const std::string& file) {
    if (!file.empty()) {
        m_host.PlaySound(file);
    }
}

void CSideChannel::OnLinkStatus(std::string_view text) {
    Status(text);
}

void CSideChannel::OnLinkConnect(bool connected) {
    OnClientConnect(connected);
}

void CSideChannel::OnLinkDBlock(CClientDBlock block) {
    OnClientDBlock(block);
}

void CSideChannel::OnLinkProgress(std::size_t received, std::size_t expected) {
    m_panels.progressReceived = received;
    m_panels.progressExpected = expected;
    Changed(SidePanel::Progress);
}

void CSideChannel::Send(CClientDBlock block) {
    // The observer sees the block before it is moved into the link's queue.
    if (m_sendObserver) {
        m_sendObserver(block);
    }
    m_link.Send(std::move(block));
}

// ---------------------------------------------------------------------------------------
// Requests

void CSideChannel::SendPing() {
    // The send time is stamped even when no ping goes out. With pings turned off or no connection,
    // the ping text becomes a single space instead.
    m_pingSentMs = NowMs();
    if (!m_config.NoPing && m_connected) {
        Send(CClientDBlock::Make(dblock::PING));
        return;
    }
    m_panels.pingText = " ";
    Changed(SidePanel::Ping);
}

void CSideChannel::SendSoundGO(std::string_view name) {
    if (name.empty()) {
        Status("Invalid fname in SendSoundGO().");
        return;
    }
    Send(CClientDBlock::Make(dblock::SOUND_REQUEST, name));
}

void CSideChannel::RequestHelpIndex() {
    if (m_connected) {
        Send(CClientDBlock::Make(dblock::HELP_INDEX_REQUEST));
    }
}

void CSideChannel::RequestHelpFile(std::string_view topic) {
    // Topics must be 1 to 63 bytes long; any other topic is dropped without a message.
    if (!topic.empty() && topic.size() <= HELP_TOPIC_MAX) {
        Send(CClientDBlock::Make(dblock::HELP_FILE_REQUEST, topic));
    }
}

void CSideChannel::RequestBoardIndex() {
    if (m_connected) {
        Send(CClientDBlock::Make(dblock::BOARD_INDEX_REQUEST));
    }
}

void CSideChannel::RequestMessageIndex(std::uint32_t board) {
    Send(CClientDBlock::Make(dblock::MESSAGE_INDEX_REQUEST, std::to_string(board)));
}

void CSideChannel::OpenBoard(std::size_t index) {
    if (index >= m_panels.boards.size()) {
        return;
    }
    // The board's own number, not its list position, becomes the open board. The old messages,
    // selection and text are cleared before the new index is asked for.
    const std::uint32_t number = m_panels.boards[index].number;
    m_panels.openBoard = number;
    m_panels.messages.clear();
    m_panels.selectedMessage = -1;
    m_panels.messageText.clear();
    Changed(SidePanel::Messages);
    Changed(SidePanel::MessageText);
    RequestMessageIndex(number);
}

void CSideChannel::ReadMessage(int position) {
    if (!m_panels.openBoard || position < 0) {
        return;
    }
    m_panels.selectedMessage = position;
    // The payload is the board number and the message position joined by a space: board 3,
    // position 2 gives "3 2".
    Send(CClientDBlock::Make(dblock::READ_MESSAGE,
                             std::to_string(*m_panels.openBoard) + " " + std::to_string(position)));
}

void CSideChannel::DeleteMessage(int position) {
    if (!m_panels.openBoard || position < 0) {
        return;
    }
    Send(CClientDBlock::Make(dblock::DELETE_MESSAGE,
                             std::to_string(*m_panels.openBoard) + " " + std::to_string(position)));
    // The index request is queued after the delete, and the link sends in order, so the delete is
    // written first.
    RequestMessageIndex(*m_panels.openBoard);
}

void CSideChannel::PostMessage(std::string_view heading) {
    if (m_panels.openBoard) {
        Send(CClientDBlock::Make(dblock::POST_MESSAGE, std::to_string(*m_panels.openBoard),
                                 heading));
    }
}

void CSideChannel::PostNewMessage() {
    if (!m_panels.openBoard) {
        return;
    }
    // When AskText gives no value, nothing is posted.
    if (const std::optional<std::string> heading =
            m_host.AskText("Enter the message heading:", "<no heading>")) {
        PostMessage(*heading);
    }
}

void CSideChannel::PostReply() {
    // The selection must point into the loaded message list before its line can seed the heading.
    const int selected = m_panels.selectedMessage;
    if (!m_panels.openBoard || selected < 0 ||
        static_cast<std::size_t>(selected) >= m_panels.messages.size()) {
        return;
    }
    const std::string initial = ReplyHeading(m_panels.messages[static_cast<std::size_t>(selected)]);
    if (const std::optional<std::string> heading =
            m_host.AskText("Enter the message heading:", initial)) {
        PostMessage(*heading);
    }
}

void CSideChannel::RequestSoundList() {
    Send(CClientDBlock::Make(dblock::SOUND_LIST_REQUEST));
}

void CSideChannel::RequestSoundDownload(std::string_view name) {
    if (!name.empty()) {
        Send(CClientDBlock::Make(dblock::SOUND_DOWNLOAD_REQUEST, name));
    }
}

void CSideChannel::FinishEdit(std::string_view text) {
    if (!m_panels.editorOpen) {
        return;
    }
    CClientDBlock block = CClientDBlock::Make(dblock::EDITED_TEXT);
    // Text past 16383 bytes is cut off, so 20000 bytes send only the first 16383. The payload is
    // filled directly, and the editor closes only after the block is queued.
    text = text.substr(0, std::min(text.size(), EDIT_TEXT_MAX));
    block.payload.assign(text.begin(), text.end());
    Send(std::move(block));
    CloseEditor();
}

void CSideChannel::CloseEditor() {
    m_panels.editorOpen = false;
    m_panels.editorTitle.clear();
    m_panels.editorText.clear();
    Changed(SidePanel::Editor);
}

void CSideChannel::LoadHelpIndex() {
    LocalFileProblem problem = LocalFileProblem::None;
    const std::optional<std::string> bytes =
        ReadLocalFile(m_config.ProfilePath("help.ndx"), &problem);
    if (!bytes) {
        // An empty refusal text falls back to the generic message. On any read failure the old
        // topic list is left untouched.
        const std::string refused = RefusedFileMessage("help.ndx", problem);
        Status(refused.empty() ? "Unable to open help.ndx for reading." : refused);
        return;
    }
    std::istringstream in(*bytes);
    m_panels.helpTopics.clear();
    std::string line;
    while (std::getline(in, line)) {
        // A trailing carriage return is dropped so that CRLF files split the same as LF ones;
        // blank lines add no topic.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            m_panels.helpTopics.push_back(line);
        }
    }
    Changed(SidePanel::HelpTopics);
}
