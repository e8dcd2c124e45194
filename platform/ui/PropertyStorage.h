#pragma once

class QObject;
class QMetaProperty;

namespace platform {

// Whether a property is written to a form file for this object. Qt 6 keeps STORED as a fixed
// flag only, so a class whose choice depends on its state names a Q_INVOKABLE `bool f() const`
// in a class info "stored:<property>", e.g. Q_CLASSINFO("stored:Caption", "storesContent").
bool isPropertyStored(const QObject& object, const QMetaProperty& property);
bool isPropertyStored(const QObject& object, const char* propertyName);

}  // namespace platform
