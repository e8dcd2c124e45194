#pragma once

#include <QString>

class QObject;

namespace platform {

// The class name a control answers to components that match controls by name. A control class
// that stands in for a control of the form library declares that name in its own class with
// Q_CLASSINFO("ClassName", "..."); any other class answers its C++ name without namespace. A
// name is never inherited, so a class derived from a named control needs a name of its own.
QString controlClassName(const QObject* object);

}  // namespace platform
