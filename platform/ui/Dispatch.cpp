/*
 * Runs handlers under a catch-all that passes any exception to one process-wide, replaceable error
 * handler.
 */
#include "platform/ui/Dispatch.h"

#include <QString>

#include "platform/core/Exception.h"

namespace platform {
namespace {

ErrorHandler& errorHandler() {
    static ErrorHandler handler;
    return handler;
}

void report(const std::exception& error) {
    if (const ErrorHandler& handler = errorHandler()) {
        handler(error);
    }
}

}  // namespace

void setErrorHandler(ErrorHandler handler) {
    errorHandler() = std::move(handler);
}

void dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        report(error);
    } catch (...) {
        report(Exception(QStringLiteral("Erro desconhecido")));
    }
}

}  // namespace platform
