#pragma once

#include <QString>

// The file version of `arquivo` as "major.minor.release.build", or an empty text when the file
// has no version information or cannot be read.
QString VersaoArquivo(const QString& arquivo);

// The file version of the running program's own file.
QString VersaoExe();
