#include "settings/DataDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

QString ReadModuleDirectory()
{
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    const qsizetype slash = exe.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : exe.left(slash + 1);
}

QString ConfigHome()
{
    // The base directory rules ignore a relative XDG_CONFIG_HOME.
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

// A program installed under a prefix (<prefix>/bin beside
// <prefix>/share/doc/huelet) is shared by every user of the machine: even
// where it may write beside itself (run by root, or from a prefix its user
// owns), one user's settings do not belong in the prefix's bin folder, and a
// package manager would leave them behind on removal.
bool IsInstalledLayout(const QString& module)
{
    return module.endsWith(QStringLiteral("/bin/")) &&
           QFileInfo::exists(module + QStringLiteral("../share/doc/huelet/README.md"));
}

QString& DataDirectoryOverride()
{
    static QString directory;
    return directory;
}

}  // namespace

const QString& GetModuleDirectory()
{
    static const QString directory = ReadModuleDirectory();
    return directory;
}

void OverrideDataDirectory(const QString& directory) { DataDirectoryOverride() = directory; }

QString GetDataDirectory()
{
    if (!DataDirectoryOverride().isEmpty())
        return DataDirectoryOverride();
    const QString& module = GetModuleDirectory();
    if (!module.isEmpty() && !IsInstalledLayout(module) &&
        ::access(QFile::encodeName(module).constData(), W_OK) == 0)
        return module;
    return ConfigHome() + QStringLiteral("/huelet/");
}

QString SettingsFilePath() { return GetDataDirectory() + QStringLiteral("Huelet.ini"); }
