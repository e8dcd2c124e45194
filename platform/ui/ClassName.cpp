/*
 * Works out the class name a control answers to when components match controls by name.
 */
#include "platform/ui/ClassName.h"

#include <QMetaClassInfo>
#include <QObject>

namespace platform {

QString controlClassName(const QObject* object) {
    if (!object) {
        return {};
    }
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfClassInfo("ClassName");
    // indexOfClassInfo also finds base-class entries; an index below classInfoOffset is one of
    // those, so the name is not inherited.
    if (index >= meta->classInfoOffset()) {
        return QString::fromLatin1(meta->classInfo(index).value());
    }
    const QString qualified = QString::fromLatin1(meta->className());
    return qualified.mid(qualified.lastIndexOf(QLatin1Char(':')) + 1);
}

}  // namespace platform
