// The command half of the triggers: every completed screen line against every trigger,
// and the reactions that go to the server.

#include "automation/Automation.h"
#include "automation/AutomationHost.h"
#include "automation/TriggerScan.h"
#include "profile/ZezConfig.h"
#include "screen/MudScreen.h"

void CAutomation::DrainPendingLines() {
    const CScanScope scan(*this);
    std::deque<PendingRecord> queue;
    TakeScreenRecords(queue, 0);
    while (!queue.empty()) {
        PendingRecord pending = std::move(queue.front());
        queue.pop_front();
        if (pending.record.kind == SR_SEND) {
            m_host.SendLine(pending.record.text, false, true);
        } else {
            m_generation = pending.generation;
            EvaluateCommandTriggers(pending.record.text, pending.record.repeated());
            m_generation = 0;
            m_host.LineCompleted(pending.record);
        }
        m_screen.RecycleRecordText(std::move(pending.record.text));
        // Whatever the screen queued meanwhile (echoed reactions) came from this record.
        TakeScreenRecords(queue, pending.generation + 1);
    }
}

void CAutomation::TakeScreenRecords(std::deque<PendingRecord>& queue, int generation) {
    while (std::optional<ScreenRecord> record = m_screen.PopRecord()) {
        queue.push_back({std::move(*record), generation});
    }
}

void CAutomation::EvaluateCommandTriggers(std::string_view line, bool repeat) {
    if (m_triggersOff || m_config.triggers.empty()) {
        return;
    }
    // A row handed again is seen only by multipass triggers.
    const auto takesPart = [repeat](const TriggerRec& trigger) {
        return !repeat || trigger.multipass;
    };
    ForMatchingTriggers(line, takesPart, [this](const TriggerRec& trigger) {
        if (trigger.reaction.empty()) {
            return true;
        }
        // A reaction whose echo sets itself off again would never end.
        if (m_generation >= MAX_TRIGGER_CHAIN) {
            Show("VozEvuz: Trigger chain stopped after " + std::to_string(MAX_TRIGGER_CHAIN) +
                 " steps...");
            return false;
        }
        const std::string text = m_host.ExpandReaction(trigger.reaction);
        if (!text.empty()) {
            FireTrigger(text, trigger.echo != 0, trigger.delay, trigger.delaySecs);
        }
        return true;
    });
}

void CAutomation::FireTrigger(const std::string& text, bool echo, int delay,
                              const std::string& delaySecs) {
    const int seconds = CZezConfig::AsInt(delaySecs);
    if (delay && seconds > 0) {
        m_host.AddDelayedReaction(text, echo, seconds);
        Show("DelTrigger adding tmp event...");
        return;
    }
    // An echoed reaction is a command line of its own; otherwise it goes out byte for byte.
    if (echo) {
        m_host.SendLine(text, true, false);
    } else {
        m_host.SendLine(text, false, true);
    }
}
