#include "platform/Glyphs.h"

#include <QDirIterator>
#include <QFileInfo>

namespace platform {

QPixmap loadGlyph(const QString& name) {
    if (name.isEmpty()) {
        return {};
    }
    QDirIterator entries(QStringLiteral(":/glyphs"), QDir::Files);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        if (entry.completeBaseName().compare(name, Qt::CaseInsensitive) == 0) {
            return QPixmap(entry.filePath());
        }
    }
    return {};
}

}  // namespace platform
