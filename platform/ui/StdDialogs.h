#pragma once

#include <QFlags>
#include <QString>

namespace platform {

enum class DialogType { Warning, Error, Information, Confirmation, Custom };

enum class DialogButton {
    Yes = 0x1,
    No = 0x2,
    Ok = 0x4,
    Cancel = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    All = 0x80,
    NoToAll = 0x100,
    YesToAll = 0x200,
    Help = 0x400,
    Close = 0x800,
};
Q_DECLARE_FLAGS(DialogButtons, DialogButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(DialogButtons)

// The standard message box: Portuguese title by type and Portuguese button captions. Returns the
// modal result of the button chosen (mr::Yes, mr::Ok, …); Esc chooses Cancel, else No, else OK.
int messageDlg(const QString& text, DialogType type, DialogButtons buttons);

// The same box under a title of the caller's.
int messageBox(const QString& text, const QString& title, DialogType type, DialogButtons buttons);

// The Portuguese title of a message box type ("Informação", "Confirme", "Atenção", "Erro").
QString dialogTitle(DialogType type);

}  // namespace platform
