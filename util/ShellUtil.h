#pragma once

#include <QString>

// Removes the characters with code 32 or less (blanks and control characters) from the end and
// then from the start of `text`. Characters inside the text and look-alike blanks such as the
// no-break space stay.
QString TiraBrancos(const QString& text);

// Starts `file` through the system's shell with `verb`, `parameters` (split on blanks into
// arguments, never read by a command interpreter), working `directory` (empty: the caller's)
// and `showMode` (1 is a normal window). With `wait` it returns only when the program has
// ended, blocking the thread without processing events. A start that fails raises
// platform::Exception with the text of MensagemFalhaExecucao.
void ExecutaArquivo(QString verb, QString file, QString parameters, QString directory, int showMode,
                    bool wait);

// The message for a failed start with the given instance code.
QString MensagemFalhaExecucao(int instanceCode, const QString& file, const QString& directory,
                              const QString& systemErrorText);

// The drive of a folder: "C:" for a drive path, the two backslashes of a network path, and the
// empty text for a path without a drive.
QString PrefixoDrive(const QString& executableFolder);

// The folder that holds the running executable.
QString PastaExecutavel();
