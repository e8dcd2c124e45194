/*
 * Decides whether a property goes to a form file. The fixed STORED flag is checked first; then,
 * when the class names a method in a "stored:" class info, that method gives the answer.
 */
#include "platform/ui/PropertyStorage.h"

#include <QByteArray>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>

namespace platform {

bool isPropertyStored(const QObject& object, const QMetaProperty& property) {
    if (!property.isValid() || !property.isStored()) {
        return false;
    }
    const QMetaObject* meta = object.metaObject();
    const int info = meta->indexOfClassInfo(QByteArray("stored:") + property.name());
    if (info < 0) {
        return true;
    }
    // Stays true when the named method cannot be called, so a failed call keeps the property
    // stored.
    bool stored = true;
    // The method only reads the object's state; the meta-object call merely lacks a const form.
    QMetaObject::invokeMethod(const_cast<QObject*>(&object), meta->classInfo(info).value(),
                              Qt::DirectConnection, Q_RETURN_ARG(bool, stored));
    return stored;
}

bool isPropertyStored(const QObject& object, const char* propertyName) {
    const QMetaObject* meta = object.metaObject();
    // An unknown name gives index -1 and an invalid property, hence false.
    return isPropertyStored(object, meta->property(meta->indexOfProperty(propertyName)));
}

}  // namespace platform
