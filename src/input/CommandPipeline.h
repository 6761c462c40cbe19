#pragma once

#include "input/AliasRecorder.h"
#include "input/CaptureSlots.h"
#include "input/ScriptState.h"

#include <string>
#include <string_view>

class CZezConfig;
class InputSession;
class Instances;
class Shell;
class SoundPlayer;
class UiHost;
struct CMarkedText;

// The outgoing side of a session: what the user submits becomes lines on the game
// connection, through splitting, repeats, speedwalks, aliases, variables, script commands
// and nicks. It also expands the reactions of aliases, triggers and events.
class CCommandPipeline {
public:
    // How deep aliases may run each other through $alias.
    static constexpr int MAX_ALIAS_DEPTH = 8;
    // The most a "$<count> " prefix repeats a command.
    static constexpr int MAX_REPEAT_COUNT = 100;
    // Commands and alias expansions that one submitted line or one reaction may cause in
    // all, however its aliases nest.
    static constexpr int MAX_EXPANSIONS_PER_LINE = 1000;

    // triggerCaptures: the session's slots that pattern matches fill.
    CCommandPipeline(CZezConfig& config, UiHost& ui, InputSession& session,
                     const CaptureSlots& triggerCaptures);

    void SetSoundPlayer(SoundPlayer* sound) { m_sound = sound; }
    void SetShell(Shell* shell) { m_shell = shell; }
    void SetInstances(Instances* instances) { m_instances = instances; }

    void SendInputText(std::string_view text, bool addToHistory, bool echo);
    void SendSplitCommands(std::string_view line, bool echo);
    // Strips a "$<count> " prefix from segment and returns how often to run it.
    static int ParseRepeatCount(std::string& segment);
    // False when the command could not be sent (the rest of a repeat is then dropped).
    bool ProcessCommand(std::string_view command, bool echo);
    bool TrySpeedwalk(std::string_view text, bool echo);
    bool ExpandAlias(std::string_view text, bool echo) { return ExpandAlias(text, echo, false); }

    // The shared expansion. Without captures it reads the session's trigger slots, and what
    // they insert is then kept literal (server text never runs as a command); with a set
    // of its own (an alias's arguments, typed by the user) the inserted text is live.
    void ExpandReaction(std::string_view text, std::string& out,
                        const CaptureSlots* captures = nullptr);
    void ExpandReaction(std::string_view text, std::string& out, const CaptureSlots* captures,
                        bool literalCaptures);

    // Runs one script command; returns how many characters of its argument it consumed.
    int RunScriptCommand(std::string_view keyword, const ScriptArgs& args, ScriptState& state);
    int RunScriptCommand(std::string_view keyword, std::string_view argumentText,
                         ScriptState& state) {
        return RunScriptCommand(keyword, ScriptArgs{argumentText, {}}, state);
    }

    void StartAliasRecording();
    void FinishAliasRecording();
    CAliasRecorder& Recorder() { return m_recorder; }

    // For the script commands.
    CZezConfig& Config() { return m_config; }
    UiHost& Ui() { return m_ui; }
    InputSession& Session() { return m_session; }
    SoundPlayer* Sound() { return m_sound; }
    Shell* ShellHost() { return m_shell; }
    Instances* InstancesHost() { return m_instances; }
    void Status(std::string_view text);
    void DebugStatus(std::string_view text);
    void ScreenLine(std::string_view text);
    bool ExpandAlias(std::string_view text, bool echo, bool literalArgs);

    // Spam state.
    std::string lastSent;
    int repeatCount = 0;

private:
    // Counts one unit of work against the budget of the current line or reaction; false
    // (with one message) once it is spent.
    bool ChargeExpansion();
    // Opens a line's or a reaction's budget unless one is open already.
    class CWorkScope {
    public:
        explicit CWorkScope(CCommandPipeline& pipeline);
        ~CWorkScope();
        CWorkScope(const CWorkScope&) = delete;
        CWorkScope& operator=(const CWorkScope&) = delete;

    private:
        CCommandPipeline& m_pipeline;
    };

    bool IsSpamRepeat(std::string_view piece);
    // Runs a segment as often as its repeat prefix asks (capped); false once a send failed.
    bool RunRepeated(std::string& segment, bool echo);
    // ExpandReaction keeping the marks of what is left to send.
    void ExpandMarked(std::string_view text, CMarkedText& out, const CaptureSlots* captures,
                      bool literalCaptures);
    void RunScriptStage(const CMarkedText& text, CMarkedText& out);
    std::string SubstituteNicks(std::string text) const;

    CZezConfig& m_config;
    const CaptureSlots& m_triggerCaptures;
    UiHost& m_ui;
    InputSession& m_session;
    SoundPlayer* m_sound = nullptr;
    Shell* m_shell = nullptr;
    Instances* m_instances = nullptr;
    CAliasRecorder m_recorder;
    int m_aliasDepth = 0;
    int m_workDepth = 0;
    int m_budget = MAX_EXPANSIONS_PER_LINE;
    bool m_budgetReported = false;
};
