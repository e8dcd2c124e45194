#include "platform/ui/Localization.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

QString installPortugueseTranslations() {
    // Month and day names in the calendar, among others, come from the default locale.
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brazil);
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (translator->load(brazil, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        QCoreApplication::installTranslator(translator);
        return translator->filePath();
    }
    delete translator;
    return {};
}

bool hasDesignFont() {
    // The installed families, not hasFamily: that asks fontconfig to resolve the name as an alias
    // too, about a million instructions of every start-up, and an alias is not the font.
    return QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive);
}

void installDesignFont() {
    if (hasDesignFont()) {
        return;
    }
    // Debian's package of free Windows-compatible fonts; fontconfig does not list them. Its bold
    // file (tahomabd.ttf) is left out: it has the bold widths but the regular strokes, and calls
    // itself bold, so bold text would be drawn regular. With the regular face alone, Qt thickens
    // the strokes of bold text itself.
    const QString path = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (QFile::exists(path)) {
        QFontDatabase::addApplicationFont(path);
    }
}

}  // namespace platform
