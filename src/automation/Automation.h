#pragma once

#include "automation/PatternList.h"
#include "input/CaptureSlots.h"
#include "profile/Records.h"
#include "screen/HiliteLookup.h"
#include "screen/ScreenRecord.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AutomationHost;
class CMudScreen;
class CZezConfig;
struct LineEntry;
struct MspItem;

// The incoming-line automation of one session: received text passes through it on its
// way to the Main MudScreen (tags, gags, the display half of the triggers), and every
// completed line passes through it on its way out (the command half). Its matches fill
// the session's capture slots, which reactions read. It also gives the screen its
// hilite colours.
class CAutomation {
public:
    // A trigger whose beep stands in for a missing sound file.
    static constexpr int TRIGGER_BEEP_HZ = 37;
    static constexpr int TRIGGER_BEEP_MS = 37;
    // Reactions whose echo sets off further triggers stop after this many steps.
    static constexpr int MAX_TRIGGER_CHAIN = 5;

    CAutomation(CZezConfig& config, CMudScreen& screen, AutomationHost& host,
                CaptureSlots& captures);
    ~CAutomation();

    CAutomation(const CAutomation&) = delete;
    CAutomation& operator=(const CAutomation&) = delete;

    // One read's decoded text, telnet commands and escape sequences still inside.
    int ProcessIncomingText(std::string_view text);
    // Takes the screen's queued records: lines to the triggers and the log, replies to
    // the server.
    void DrainPendingLines();
    // The command half of every trigger against one line; repeat: the screen hands the
    // same row again, which only multipass triggers see.
    void EvaluateCommandTriggers(std::string_view line, bool repeat);

    // Whether any gag matches the line.
    bool IsGagged(std::string_view text);
    // The colours of the first hilite that matches a row.
    std::optional<HiliteColors> FindHilite(std::string_view text);

    // The ignore-triggers flag: while set no trigger is evaluated; gags, tags and hilites
    // still act.
    void SetTriggersOff(bool off) { m_triggersOff = off; }
    bool TriggersOff() const { return m_triggersOff; }

    // The slots that pattern matches fill.
    CaptureSlots& Captures() { return m_captures; }

private:
    // One top-level pass over the lists: within it a pattern is compared with its record
    // once (see CPatternList).
    class CScanScope {
    public:
        explicit CScanScope(CAutomation& owner) : m_owner(owner) {
            if (m_owner.m_scanDepth++ == 0 && ++m_owner.m_scan == NO_SCAN) {
                ++m_owner.m_scan;
            }
        }
        ~CScanScope() { --m_owner.m_scanDepth; }
        CScanScope(const CScanScope&) = delete;
        CScanScope& operator=(const CScanScope&) = delete;

    private:
        CAutomation& m_owner;
    };
    static constexpr unsigned NO_SCAN = CPatternList<TriggerRec>::NO_SCAN;
    unsigned Scan() const { return m_scanDepth > 0 ? m_scan : NO_SCAN; }

    // The screen records on their way through the drain, with how many reactions led to
    // each: runs of records of one generation, in queue order.
    struct PendingRecords {
        struct Run {
            std::size_t count = 0;
            int generation = 0;
        };
        std::deque<ScreenRecord> records;
        std::deque<Run> runs;
    };

    // Whether any line of the chunk could be gagged, routed, replaced or hold a tag.
    bool MarkingNeeded(std::string_view chunk);
    // Whether any line of the chunk holds a sound tag.
    static bool HoldsSoundTag(std::string_view chunk);
    // Brings the compiled trigger patterns up to date, and the count of the triggers that
    // take part in the display pass.
    void RefreshTriggers();
    void MarkLine(LineEntry& entry);
    void MarkTriggers(LineEntry& entry, std::string_view stripped);
    // Runs act on every trigger that takes part, is enabled (itself and its group) and whose
    // pattern matches line, in list order; act returns false to end the scan.
    // A line of the chunk as the display pass looked it up (stripped, line end included).
    struct KeptLine {
        std::string text;
        CPatternList<TriggerRec>::Kept candidates;
    };
    // keep: the display pass keeps the line's look-up there; without it, a kept look-up of a
    // line that starts with this text (a row is its line without the line end) is reused:
    // a key found in a piece of a text is found in the whole.
    template <class TakesPart, class Act>
    void ForMatchingTriggers(std::string_view line, TakesPart takesPart, Act act,
                             KeptLine* keep = nullptr);
    // The next kept line for the display pass to fill.
    KeptLine& NextKeptLine();
    // The candidates kept for a line that starts with text, when still valid; else nullptr.
    const CPatternList<TriggerRec>::Kept* KeptCandidatesFor(std::string_view text);
    std::string AssembleDisplayText(std::vector<LineEntry>& entries, int nonBlank);
    // Whether the line stays on the screen after its sound and routing.
    bool SoundAndRoute(const LineEntry& entry);
    void PlayTag(const MspItem& item);
    std::string TimeStamp() const;
    void Show(std::string_view text);
    void DebugStatus(const std::string& text);
    void Drain(PendingRecords& pending);
    void TakeScreenRecords(PendingRecords& pending, int generation);
    void FireTrigger(const std::string& text, bool echo, int delay, const std::string& delaySecs);

    CZezConfig& m_config;
    CMudScreen& m_screen;
    AutomationHost& m_host;
    CaptureSlots& m_captures;
    bool m_triggersOff = false;
    // How many reactions led to the line that the command triggers see now.
    int m_generation = 0;
    PendingRecords m_drainQueue;
    bool m_drainQueueBusy = false;
    unsigned m_scan = NO_SCAN;
    int m_scanDepth = 0;
    CPatternList<TriggerRec> m_triggerPatterns;
    std::size_t m_displayTriggers = 0;
    // The line entries of the chunk being marked, kept for the next chunk; m_marking while
    // a chunk uses them.
    std::vector<LineEntry> m_entries;
    bool m_marking = false;
    // The display pass's look-ups of the current chunk's lines, in order, for the command
    // pass over their rows: the first m_keptCount, the next one to try at m_keptCursor.
    std::vector<KeptLine> m_keptLines;
    std::size_t m_keptCount = 0;
    std::size_t m_keptCursor = 0;
    CPatternList<GagRec> m_gagPatterns;
    CPatternList<HiliteRec> m_hilitePatterns;
};
