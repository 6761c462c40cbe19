/*
 * Counts down once a second on the event loop's timer TIMER_ID. ResetTicCounter loads the count
 * from TicSecs and starts the timer, and each OnTic lowers it by one, reloading it at zero. Every
 * caption change goes through SetCaption to the caption hook. Each tic stores the count in the
 * numeric user variable "tic", which StopTicCounter removes.
 */
#include "connection/TicCounter.h"

#include "common/WrapInt.h"
#include "platform/EventLoop.h"
#include "profile/ZezConfig.h"

#include <algorithm>

CTicCounter::CTicCounter(CZezConfig& config, EventLoop& loop) : m_config(config), m_loop(loop) {}

void CTicCounter::ResetTicCounter() {
    m_ticCount = CZezConfig::AsInt(m_config.TicSecs);
    SetCaption(std::to_string(m_ticCount));
    Start();
    if (m_focusHook) {
        m_focusHook(m_config.TerminalMode != 0);
    }
}

void CTicCounter::StopTicCounter() {
    SetCaption(STOPPED_CAPTION);
    m_loop.StopTimer(TIMER_ID);
    const auto it = std::find_if(m_config.vars.begin(), m_config.vars.end(),
                                 [](const UserVarRec& var) { return var.name == VARIABLE_NAME; });
    if (it != m_config.vars.end()) {
        m_config.vars.erase(it);
    }
}

void CTicCounter::Start() {
    m_loop.StartTimer(TIMER_ID, PERIOD_MS, [this] { OnTic(); });
}

bool CTicCounter::Running() const {
    return m_loop.TimerRunning(TIMER_ID);
}

void CTicCounter::OnTic() {
    // With TicSecs 3 a reset shows 3, then tics show 2 and 1, and the third tic shows TIC_CAPTION
    // and stores 3. With TicSecs 0 or less, every tic lands in the reload branch.
    m_ticCount = WrapAdd(m_ticCount, -1);
    if (m_ticCount > 0) {
        SetCaption(std::to_string(m_ticCount));
    } else {
        // The variable then holds the full count at the tic itself, not 0.
        m_ticCount = CZezConfig::AsInt(m_config.TicSecs);
        SetCaption(TIC_CAPTION);
    }
    SetTicVariable();
}

void CTicCounter::SetTicVariable() {
    auto it = std::find_if(m_config.vars.begin(), m_config.vars.end(),
                           [](const UserVarRec& var) { return var.name == VARIABLE_NAME; });
    if (it == m_config.vars.end()) {
        // Created at the front when missing. Type and value are rewritten on each tic, so an
        // existing "tic" of another type becomes numeric.
        m_config.vars.emplace_front();
        it = m_config.vars.begin();
        it->name = VARIABLE_NAME;
    }
    it->type = UserVarRec::TYPE_NUMERIC;
    it->numValue = m_ticCount;
}

void CTicCounter::SetCaption(std::string caption) {
    m_caption = std::move(caption);
    if (m_captionHook) {
        m_captionHook(m_caption);
    }
}
