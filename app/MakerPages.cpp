/*
 * Picks the maker's page address: the configured one, else the installed README, else the source
 * tree's README.
 */
#include "app/MakerPages.h"

#include "settings/DataDirectory.h"

#include <QFile>
#include <QFileInfo>

QString MakerPageAddress(const QString& configured)
{
    if (!configured.isEmpty())
        return configured;
    const QString installed =
        GetModuleDirectory() + QStringLiteral("../share/doc/huelet/README.md");
    if (QFile::exists(installed))
        return QFileInfo(installed).canonicalFilePath();
    return QStringLiteral(HUELET_SOURCE_README);
}
