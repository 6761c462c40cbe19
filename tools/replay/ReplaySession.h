#pragma once

#include "ReplayPeer.h"

#include "connection/ChildView.h"
#include "connection/SessionObserver.h"
#include "motd/MotdClient.h"
#include "motd/MotdNotice.h"
#include "platform/ByteSink.h"
#include "platform/MemorySettingsStore.h"
#include "platform/PollEventLoop.h"
#include "platform/Shell.h"
#include "platform/SoundPlayer.h"
#include "platform/UiHost.h"
#include "profile/ZezConfig.h"
#include "screen/HiliteLookup.h"
#include "sidechannel/ClientDBlock.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A step that cannot run: the runner reports it with the file and line and exits 2.
class StepError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The client's session without a window: the same core as the application, with the
// platform answered by the runner. Every observable event becomes one output line.
class CReplaySession : private UiHost,
                       private ByteSink,
                       private SoundPlayer,
                       private Shell,
                       private SessionObserver,
                       private MotdHost {
public:
    CReplaySession(std::ostream& out, bool bench, bool network);
    ~CReplaySession() override;

    // The profile that save and load use; with load, it is read at once (settings and
    // every list file), as the application does at start.
    void UseProfile(const std::filesystem::path& installDir, const std::string& name, bool load);

    // Runs every step of a scenario file; throws StepError naming file and line.
    void RunFile(const std::filesystem::path& path);

    std::uint64_t BytesReceived() const { return m_bytesReceived; }

private:
    using Args = std::string_view;
    using Handler = void (CReplaySession::*)(Args);
    // A step or dump by name; a null handler is one not available in this version.
    struct NamedHandler {
        std::string_view name;
        Handler run;
    };
    static const NamedHandler STEPS[];
    static const NamedHandler DUMPS[];

    // A rule of the hilite lookup the hilite step installs.
    struct ReplayHilite {
        std::string text;
        HiliteColors colors;
    };

    void RunStep(std::string_view line);

    void StepSet(Args args);
    void StepSize(Args args);
    void StepConnect(Args args);
    void StepRecv(Args args);
    void StepRecvFile(Args args);
    void StepClose(Args args);
    void StepAnswer(Args args);
    void StepAutoConnect(Args args);
    // The status byte the in-process proxy answers with.
    void StepSocks(Args args);
    void ExpectConnection();
    void ServicePeer();
    void RefuseOnNetwork(std::string_view step) const;
    void StepType(Args args);
    void StepKey(Args args);
    void StepTick(Args args);
    void StepSelect(Args args);
    void StepHilite(Args args);
    void StepTrigger(Args args);
    void InstallHilites();
    // Settings applied as the configuration dialog applies them.
    void ApplySettings();
    void StepWait(Args args);
    // Runs the loop until the connecting worker has reported.
    void AwaitConnectResult();
    void StepTrace(Args args);
    void StepDump(Args args);
    void DumpScreen(Args args);
    void DumpAttrs(Args args);
    void DumpCursor(Args args);
    void DumpSettings(Args args);
    void DumpRender(Args args);
    void DumpList(Args args);
    void DumpVars(Args args);
    void DumpLog(Args args);
    // A text file line by line, CR LF or LF; "(missing)" when it cannot be read.
    void DumpTextFile(const std::filesystem::path& path);
    void DumpRoute(Args args);
    void DumpScreenRows(const CMudScreen& screen);
    // The message-of-the-day window's text (dump panel motd).
    void DumpMotdPanel();
    // The message-of-the-day steps: connect, reply.
    void StepMotd(Args args);
    void AwaitMotd(const std::function<bool()>& done);
    void StepSave(Args args);
    void StepLoad(Args args);
    // The client-server connection's steps and the panel dumps (ReplayClient.cpp).
    void StepClient(Args args);
    void StepPanel(Args args);
    void StepEditor(Args args);
    void ClientConnect();
    void ClientDeliver(std::string_view frame);
    void ClientClose();
    // Runs the loop until every dblock the client queued has gone out, and until a
    // disconnect under way has ended.
    void AwaitClientSends();
    void ServiceClientPeer();
    void OnClientSend(const CClientDBlock& block);
    void DumpPanel(Args args);
    void DumpFile(Args args);

    void Receive(std::string_view bytes);
    // One read's bytes through the peer's socket.
    void Deliver(std::string_view chunk);
    void Event(std::string_view line);
    // The text with the install directory, which differs from run to run, written
    // "<install>" (ReplayClient.cpp).
    std::string WithoutInstallDir(std::string_view text) const;

    // UiHost
    void StatusLine(std::string_view text) override;
    void MessageBox(std::string_view text, std::string_view caption) override;
    bool AskYesNo(std::string_view prompt) override;
    std::optional<std::string> AskText(std::string_view prompt, std::string_view initial) override;
    std::optional<DialogPair> AskMudAddress(std::string_view address,
                                            std::string_view port) override;
    std::optional<DialogPair> AskUserInfo(std::string_view user,
                                          std::string_view password) override;
    // The next queued answer, or nothing.
    std::optional<std::string> NextAnswer();
    std::optional<DialogPair> AskPair(std::string_view title, std::string_view first,
                                      std::string_view second);
    // ByteSink
    long Send(const std::uint8_t* bytes, std::size_t length) override;
    // SoundPlayer
    void PlayFile(std::string_view path) override;
    void Beep(int hz, int ms) override;
    void StopAll() override;
    int StartPlayer(std::string_view path, bool minimized) override;
    bool PlayerRunning() const override { return m_playerRunning; }
    void StopWaves() override;
    // The external player ends by itself (step "player end").
    void StepPlayer(Args args);
    // Shell
    bool Open(std::string_view target) override;
    // SessionObserver
    void OnLineCompleted(const ScreenRecord& record) override;
    void OnBytesSent(std::string_view bytes) override;
    void NavigateWebView(std::string_view address) override;
    void OnRouteLine(int window, std::string_view line) override;
    // MotdHost
    void ShowMotd(const MotdReply& reply) override;
    void MotdProgress(std::size_t received, std::size_t expected) override;
    // SessionObserver
    void OnSidePanelChanged(SidePanel panel) override;

    std::ostream& m_out;
    bool m_bench;
    bool m_network;
    bool m_traceLines = false;
    std::uint64_t m_bytesReceived = 0;
    std::deque<std::string> m_answers;
    // The per-user settings of this run (what the profile keeps outside its folder).
    CMemorySettingsStore m_settings;
    CZezConfig m_config;
    CPollEventLoop m_loop;
    std::unique_ptr<CReplayPeer> m_peer;
    std::unique_ptr<CChildView> m_view;
    // The in-process client server, and the progress pane's text as last reported.
    std::unique_ptr<CReplayPeer> m_clientPeer;
    std::string m_progressText;
    // The entry selected in the sound list window.
    std::string m_selectedSound;
    bool m_connectStepRan = false;
    // The external sound player runs until it is stopped or a step ends it.
    bool m_playerRunning = false;
    // The folder of the scenario file being run; recvfile paths are relative to it.
    std::filesystem::path m_folder;
    std::vector<ReplayHilite> m_hilites;
    // The message-of-the-day server, and the window as the last reply left it.
    std::unique_ptr<CReplayPeer> m_motdPeer;
    std::optional<std::string> m_motdText;
    MotdNotice m_motdNotice;
};
