#pragma once

#include "sidechannel/ClientLink.h"
#include "sidechannel/SidePanels.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

class CZezConfig;
class EventLoop;
class SideChannelHost;

// The session's side of the client-server connection: connecting and logging in, the
// requests the panels make, and the handling of every message the server sends, which
// fills the panel state, the sound cache and the server's files in the install folder.
// Everything here runs on the user-interface thread.
class CSideChannel : private ClientLinkListener {
public:
    // The edited text sent back is at most this long.
    static constexpr std::size_t EDIT_TEXT_MAX = 16383;
    // Help topics are picked from entries shorter than this.
    static constexpr std::size_t HELP_TOPIC_MAX = 63;
    static constexpr std::size_t BOARD_RECORD_SIZE = 144;
    static constexpr std::size_t BOARD_NAME_SIZE = 140;
    static constexpr std::size_t MESSAGE_HEADING_SIZE = 128;
    static constexpr std::size_t SOUND_NAME_SIZE = 64;
    static constexpr std::size_t MAP_CELL_SIZE = 4;
    static constexpr char DEBUG_PREFIX[] = "DezUzivoz: ";

    CSideChannel(CZezConfig& config, SideChannelHost& host, EventLoop& loop);
    ~CSideChannel() override;

    CSideChannel(const CSideChannel&) = delete;
    CSideChannel& operator=(const CSideChannel&) = delete;

    // Replaces the real TCP connect and SOCKS look-up (tests, the headless runner).
    void SetDialer(ClientDialer dialer) { m_dialer = std::move(dialer); }
    void SetResolver(ClientResolver resolver) { m_resolver = std::move(resolver); }
    // The clock of the ping, in milliseconds.
    void SetClock(std::function<std::int64_t()> nowMs) { m_nowMs = std::move(nowMs); }
    // Sees every dblock queued for sending (the headless runner's C> lines).
    void SetSendObserver(std::function<void(const CClientDBlock&)> observer) {
        m_sendObserver = std::move(observer);
    }

    // The user's and the scripts' commands.
    void ConnectClient();
    void DisconnectClient();
    bool IsClientConnected() const { return m_connected; }
    bool IsConnecting() const { return m_link.HasThread() && !m_connected; }
    // A disconnect is under way: the connection reports its end soon.
    bool IsStopping() const { return m_link.Stopping(); }
    // Everything queued on the connection has been written to it.
    bool AllSent() const { return m_link.AllSent(); }

    // The connection's result and each received dblock (also called by tests directly).
    void OnClientConnect(bool ok);
    void OnClientDBlock(const CClientDBlock& block);

    // The ping timer's tick.
    void SendPing();
    // Asks the server for a sound file.
    void SendSoundGO(std::string_view name);

    // Requests the panels make.
    void RequestHelpIndex();
    void RequestHelpFile(std::string_view topic);
    void RequestBoardIndex();
    // Opens a board by its position in the board list.
    void OpenBoard(std::size_t index);
    void ReadMessage(int position);
    void DeleteMessage(int position);
    void PostMessage(std::string_view heading);
    // "Post Message" and "Post Message Reply": the heading asked for, then posted.
    void PostNewMessage();
    void PostReply();
    void RequestSoundList();
    void RequestSoundDownload(std::string_view name);
    // "Done" in the server-requested editor, and the editor closed without it.
    void FinishEdit(std::string_view text);
    void CloseEditor();

    // Reads help.ndx into the topic list (the help panel at start).
    void LoadHelpIndex();

    const SidePanelState& Panels() const { return m_panels; }
    // Bytes the connection has read and passed on so far (since it connected).
    std::size_t BytesReceived() const { return m_link.BytesHandled(); }

private:
    // A connection sound of the settings, played directly; empty: nothing.
    void PlayActivitySound(const std::string& file);
    // ClientLinkListener: the network thread's reports.
    void OnLinkStatus(std::string_view text) override;
    void OnLinkConnect(bool connected) override;
    void OnLinkDBlock(CClientDBlock block) override;
    void OnLinkProgress(std::size_t received, std::size_t expected) override;

    void Send(CClientDBlock block);
    void Status(std::string_view text);
    void Screen(std::string_view text);
    void Debug(std::string_view text);
    void Changed(SidePanel panel);
    std::int64_t NowMs() const;
    std::filesystem::path InstallFolder(std::string_view name) const;

    // The handlers of the received types.
    void OnTextFile(const CClientDBlock& block);
    void OnSoundFile(const CClientDBlock& block);
    void OnSoundQuery(const CClientDBlock& block);
    void OnEditRequest(const CClientDBlock& block);
    void OnDateTime(const CClientDBlock& block);
    void ReplaceText(const CClientDBlock& block, std::string SidePanelState::*text,
                     SidePanel panel);
    void OnChannelText(const CClientDBlock& block);
    void OnPingResponse();
    void OnHelpIndex(const CClientDBlock& block);
    void OnLevelReport(const CClientDBlock& block);
    void OnIdInfo(const CClientDBlock& block);
    void OnBoardIndex(const CClientDBlock& block);
    void OnMessageIndex(const CClientDBlock& block);
    void OnBoardUpdate(const CClientDBlock& block);
    void OnMapInfo(const CClientDBlock& block);
    void OnSoundList(const CClientDBlock& block);
    void OnSoundFileResponse(const CClientDBlock& block);
    void OnDisconnect();

    // A count of fixed-size records read from text1, checked against the payload; -1
    // (with a debug line) when the block does not add up.
    int RecordCount(const CClientDBlock& block, std::size_t recordSize, std::string_view what);
    void PlayCached(const std::filesystem::path& file, std::string_view name);
    void SaveHelpIndex();
    void RequestMessageIndex(std::uint32_t board);

    CZezConfig& m_config;
    SideChannelHost& m_host;
    ClientDialer m_dialer;
    ClientResolver m_resolver;
    std::function<std::int64_t()> m_nowMs;
    std::function<void(const CClientDBlock&)> m_sendObserver;
    SidePanelState m_panels;
    bool m_connected = false;
    std::string m_serverHost;
    int m_port = 0;
    std::string m_user;
    std::string m_password;
    std::int64_t m_pingSentMs = 0;
    // Declared last: its thread reports to the members above until it is gone.
    CClientLink m_link;
};
