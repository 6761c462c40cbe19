// The command half of the triggers: every completed screen line against every trigger,
// and the reactions that go to the server.

#include "automation/Automation.h"
#include "automation/AutomationHost.h"
#include "automation/TriggerScan.h"
#include "profile/ZezConfig.h"
#include "screen/MudScreen.h"

void CAutomation::DrainPendingLines() {
    if (!m_screen.HasRecords()) {
        return;
    }
    // The outermost drain reuses one queue, so a chunk costs no allocation; a drain started
    // from inside it has its own.
    if (m_drainQueueBusy) {
        PendingRecords own;
        Drain(own);
        return;
    }
    struct Release {
        CAutomation& owner;
        ~Release() {
            owner.m_drainQueue.records.clear();
            owner.m_drainQueue.runs.clear();
            owner.m_drainQueueBusy = false;
        }
    };
    m_drainQueueBusy = true;
    const Release release{*this};
    Drain(m_drainQueue);
}

void CAutomation::Drain(PendingRecords& pending) {
    const CScanScope scan(*this);
    TakeScreenRecords(pending, 0);
    while (!pending.records.empty()) {
        ScreenRecord& record = pending.records.front();
        const int generation = pending.runs.front().generation;
        if (--pending.runs.front().count == 0) {
            pending.runs.pop_front();
        }
        if (record.kind == SR_SEND) {
            m_host.SendLine(record.text, false, true);
        } else {
            m_generation = generation;
            EvaluateCommandTriggers(record.text, record.repeated());
            m_generation = 0;
            m_host.LineCompleted(record);
        }
        m_screen.RecycleRecordText(std::move(record.text));
        pending.records.pop_front();
        // Whatever the screen queued meanwhile (echoed reactions) came from this record.
        TakeScreenRecords(pending, generation + 1);
    }
}

void CAutomation::TakeScreenRecords(PendingRecords& pending, int generation) {
    const std::size_t count = m_screen.TakeRecords(pending.records);
    if (count > 0) {
        pending.runs.push_back({count, generation});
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
