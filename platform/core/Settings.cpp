#include "platform/core/Settings.h"

#include <QSettings>

namespace platform {

QVariant setting(const QString& key, const QVariant& fallback) {
    const QSettings local(QStringLiteral("Vantrel"), QStringLiteral("Vantrel"));
    if (local.contains(key)) {
        return local.value(key);
    }
    const QSettings shipped(QStringLiteral(":/settings/defaults.ini"), QSettings::IniFormat);
    return shipped.value(key, fallback);
}

}  // namespace platform
