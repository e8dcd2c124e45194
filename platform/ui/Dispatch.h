#pragma once

#include <exception>
#include <functional>

namespace platform {

// Runs one event handler of the program. An exception it raises never unwinds into Qt: the
// error handler shows its text and the program goes on.
void dispatch(const std::function<void()>& handler);

// A slot that runs `method` of `object` through the dispatch point.
template <class T>
auto handler(T* object, void (T::*method)()) {
    return [object, method]() { dispatch([&] { (object->*method)(); }); };
}

// Where dispatch hands the errors it catches: the application's default error handler while
// there is an application. Without one, errors are dropped.
using ErrorHandler = std::function<void(const std::exception& error)>;
void setErrorHandler(ErrorHandler handler);

}  // namespace platform
