#pragma once
#include <QString>

// The program's directory with its trailing '/', from /proc/self/exe; empty
// when the path holds no '/'.
const QString& GetModuleDirectory();

// Where the settings and snapshot files live, with a trailing '/': the
// program's directory when the program can write there (a portable install)
// and is not installed under a prefix (<prefix>/bin with
// <prefix>/share/doc/huelet/README.md), otherwise $XDG_CONFIG_HOME/huelet/ (absolute XDG_CONFIG_HOME only; default
// ~/.config/huelet/). Not created until the first write.
QString GetDataDirectory();

// Makes GetDataDirectory() answer `directory` (with its trailing '/') instead
// of applying the rule; empty restores the rule. Tests use it so that test
// processes running side by side never share one settings file.
void OverrideDataDirectory(const QString& directory);

// GetDataDirectory() + "Huelet.ini".
QString SettingsFilePath();
