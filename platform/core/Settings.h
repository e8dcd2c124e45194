#pragma once

#include <QString>
#include <QVariant>

namespace platform {

// A setting of the program ("group/key"): the value set for this user or this machine
// (QSettings, organisation and application "Vantrel"), else the default shipped in the
// program's resources (resources/settings/defaults.ini), else `fallback`.
QVariant setting(const QString& key, const QVariant& fallback = QVariant());

}  // namespace platform
