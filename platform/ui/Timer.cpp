/*
 * Wraps a QTimer that passes each timeout to the handler through dispatch, and restarts or stops
 * it whenever the interval or the enabled flag changes.
 */
#include "platform/ui/Timer.h"

#include "platform/ui/Dispatch.h"

namespace platform {

Timer::Timer(QObject* parent) : QObject(parent) {
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_onTimer) {
            dispatch(m_onTimer);
        }
    });
    restart();
}

void Timer::setInterval(int milliseconds) {
    m_interval = milliseconds;
    restart();
}

void Timer::setEnabled(bool on) {
    m_enabled = on;
    restart();
}

// An interval of zero or less stops the timer even while enabled.
void Timer::restart() {
    if (m_enabled && m_interval > 0) {
        m_timer.start(m_interval);
    } else {
        m_timer.stop();
    }
}

}  // namespace platform
