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
    if (!module.isEmpty() && ::access(QFile::encodeName(module).constData(), W_OK) == 0)
        return module;
    return ConfigHome() + QStringLiteral("/huelet/");
}

QString SettingsFilePath()
{
    return GetDataDirectory() + QStringLiteral("Huelet.ini");
}
