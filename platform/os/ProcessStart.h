#pragma once

#include <QString>
#include <QtGlobal>

#include "platform/os/InstanceCodes.h"

namespace platform {

struct ShellExecuteRequest {
    QString verb;              // empty or "open"
    QString file;              // relative to the caller's current directory
    QString parameters;        // one line; split on blanks into the program's arguments
    QString directory;         // working directory of the program; empty: the caller's
    int showMode = 1;          // a Windows show command; 1 is a normal window
    quintptr ownerWindow = 0;  // native handle of the window that owns any shell dialog
};

// The handle of a started process. It is released once the wait is over, or when the object
// goes without a wait; the process itself runs on either way.
class StartedProcess final {
public:
    // `native` is the process handle on Windows and the process id elsewhere; 0 means that
    // there is no process to wait for.
    explicit StartedProcess(qintptr native = 0) : m_native(native) {}
    ~StartedProcess() { release(); }
    StartedProcess(StartedProcess&& other) noexcept : m_native(other.m_native) {
        other.m_native = 0;
    }
    StartedProcess& operator=(StartedProcess&& other) noexcept {
        if (this != &other) {
            release();
            m_native = other.m_native;
            other.m_native = 0;
        }
        return *this;
    }
    StartedProcess(const StartedProcess&) = delete;
    StartedProcess& operator=(const StartedProcess&) = delete;

    // Blocks the calling thread, without processing events and with no time limit, until the
    // process ends; returns at once when there is no process.
    void wait();

    bool hasProcess() const { return m_native != 0; }
    qint64 processId() const;

private:
    void release();

    qintptr m_native = 0;
};

struct ShellExecuteResult {
    bool started = false;
    int instanceCode = instance::OtherFailure;
    QString systemErrorText;  // the system's text for the failure
    StartedProcess process;

    bool ok() const { return started; }
};

// Starts `request.file` as the system's shell does, never through a command interpreter: the
// parameter line reaches the program as arguments and is never read as commands.
ShellExecuteResult shellExecute(const ShellExecuteRequest& request);

}  // namespace platform
