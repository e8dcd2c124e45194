#include "platform/os/ProcessStart.h"

#include "platform/os/win32/ShellStart.h"

namespace platform {

void StartedProcess::wait() {
    if (m_native == 0) {
        return;
    }
    win32::waitForProcess(m_native);
    release();
}

void StartedProcess::release() {
    win32::closeProcess(m_native);
    m_native = 0;
}

qint64 StartedProcess::processId() const {
    return win32::processId(m_native);
}

ShellExecuteResult shellExecute(const ShellExecuteRequest& request) {
    const win32::ShellStartResult start =
        win32::shellStart({request.verb.toStdWString(), request.file.toStdWString(),
                           request.parameters.toStdWString(), request.directory.toStdWString(),
                           request.showMode, request.ownerWindow});
    ShellExecuteResult result;
    result.started = start.started;
    result.instanceCode = start.instanceCode;
    result.systemErrorText = QString::fromStdWString(start.systemErrorText);
    result.process = StartedProcess(start.process);
    return result;
}

}  // namespace platform
