#pragma once
#include <QString>

// The maker's web page for `configured` (an address from the build's
// settings); with none configured, the README installed with the program
// (<prefix>/share/doc/huelet/README.md beside <prefix>/bin), else the
// source tree's README for a program run from its build folder.
QString MakerPageAddress(const QString& configured);
