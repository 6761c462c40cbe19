/*
 * Measures start-up time. The probe filters events for the window it watches, and on the first
 * paint event it queues Report. Report prints the elapsed milliseconds since startedNs, taken from
 * the system clock, and exits the event loop.
 */
#include "ui/StartupProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

constexpr double NS_PER_MS = 1e6;

// Uses the system (real-time) clock because the starting moment was taken from that clock outside
// the process.
std::int64_t RealTimeNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

CStartupProbe::CStartupProbe(QObject* window, std::int64_t startedNs)
    : QObject(window), m_startedNs(startedNs) {
    // The probe is a child of the window and sees the window's events before the window handles
    // them.
    window->installEventFilter(this);
}

bool CStartupProbe::eventFilter(QObject* /*watched*/, QEvent* event) {
    // The m_seen flag ensures that later paints never queue a second report.
    if (event->type() == QEvent::Paint && !m_seen) {
        m_seen = true;
        // The window and its children are painted in one pass: the queued call runs after it.
        QTimer::singleShot(0, this, [this] { Report(); });
    }
    // Returning false lets every event, including the paint, go on to the window.
    return false;
}

void CStartupProbe::Report() {
    // For example, a difference of 250,000,000 ns prints as startup_ms=250.
    const double ms = static_cast<double>(RealTimeNs() - m_startedNs) / NS_PER_MS;
    std::printf("startup_ms=%.0f\n", ms);
    std::fflush(stdout);
    QCoreApplication::exit(0);
}
