#pragma once

#include <QPixmap>
#include <QString>

namespace platform {

// The glyph picture of the program's resources with that name, matched without regard to case
// and without the file extension, as named bitmap resources are; a null pixmap when there is none.
QPixmap loadGlyph(const QString& name);

}  // namespace platform
