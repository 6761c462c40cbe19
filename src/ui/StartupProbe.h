#pragma once

#include <QObject>

#include <cstdint>

// Measures the start-up: at the first paint of the window it watches, prints how many
// milliseconds have passed since the moment given (nanoseconds of the real-time clock,
// as `date +%s%N` gives them, taken just before the program was started) and ends the
// program.
class CStartupProbe : public QObject {
public:
    CStartupProbe(QObject* window, std::int64_t startedNs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs once the paint that was seen has reached the screen.
    void Report();

    std::int64_t m_startedNs;
    bool m_seen = false;
};
