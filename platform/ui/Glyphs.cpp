#include "platform/ui/Glyphs.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>

namespace platform {
namespace {

// The glyph files by name in lower case, listed once: every button of every form asks.
const QHash<QString, QString>& glyphFiles() {
    static const QHash<QString, QString> files = [] {
        QHash<QString, QString> found;
        QDirIterator entries(QStringLiteral(":/glyphs"), QDir::Files);
        while (entries.hasNext()) {
            const QFileInfo entry(entries.next());
            found.insert(entry.completeBaseName().toLower(), entry.filePath());
        }
        return found;
    }();
    return files;
}

}  // namespace

QPixmap loadGlyph(const QString& name) {
    const QString file = glyphFiles().value(name.toLower());
    return file.isEmpty() ? QPixmap() : QPixmap(file);
}

}  // namespace platform
