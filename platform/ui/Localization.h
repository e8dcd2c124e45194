#pragma once

#include <QString>

namespace platform {

// Qt's own texts (context menus, standard buttons, dialogs) and its locale's names (months and
// days in the calendar) in Brazilian Portuguese, whatever the machine's locale. The texts come
// from the translations that ship with Qt; without them they stay English. Returns the file
// installed, or an empty text.
QString installPortugueseTranslations();

// The forms are laid out for Tahoma. Where the system has none, a metric-compatible Tahoma
// shipped with the system's fonts is added for this program alone; its bold is drawn by
// thickening the regular face.
void installDesignFont();
// Whether the design font is there, the system's or the one added.
bool hasDesignFont();

}  // namespace platform
