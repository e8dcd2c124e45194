#pragma once

namespace platform {

// Qt's own texts (context menus, standard buttons, dialogs) in Brazilian Portuguese, from the
// translations that ship with Qt. Without them the stock texts stay English.
void installPortugueseTranslations();

// The forms are laid out for Tahoma. Where the system has none, a metric-compatible Tahoma
// shipped with the system's fonts is added for this program alone.
void installDesignFont();

}  // namespace platform
