#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace platform {

// A timer that calls its handler every `interval` milliseconds while enabled. Enabling it (again)
// starts the interval over.
class Timer : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Interval READ interval WRITE setInterval)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)

public:
    explicit Timer(QObject* parent = nullptr);

    int interval() const { return m_interval; }
    void setInterval(int milliseconds);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);
    void setOnTimer(std::function<void()> handler) { m_onTimer = std::move(handler); }

private:
    void restart();

    QTimer m_timer;
    int m_interval = 1000;
    bool m_enabled = true;
    std::function<void()> m_onTimer;
};

}  // namespace platform
