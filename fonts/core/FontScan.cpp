#include "fonts/core/FontScan.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

int g_bStopFontScan = 0;

namespace {

// The largest font collections are some tens of megabytes.
constexpr qint64 kMaxFontFileBytes = qint64(256) << 20;

}  // namespace

std::optional<QByteArray> ReadFontFile(const QString& path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    QByteArray bytes;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxFontFileBytes;
    if (ok)
        bytes.resize(qsizetype(info.st_size));
    qsizetype have = 0;
    while (ok && have < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + have, std::size_t(bytes.size() - have));
        if (got < 0 && errno == EINTR)
            continue;
        ok = got > 0;  // a file cut while read is not taken
        have += qsizetype(std::max<ssize_t>(got, 0));
    }
    ::close(fd);
    if (!ok)
        return std::nullopt;
    return bytes;
}

bool IsFontFileName(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString ext = path.mid(dot + 1);
    for (const char* known : {"fon", "fnt", "ttf", "fot"}) {
        if (ext.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

namespace {

struct Entry {
    QString name;
    QByteArray path;
};

// Names in the order a case-blind directory listing gives them; ties (names
// that differ only in case) keep a fixed order.
std::vector<Entry> ReadEntries(DIR* dir, const QByteArray& base)
{
    std::vector<Entry> entries;
    while (const dirent* ent = readdir(dir)) {
        const QByteArray raw(ent->d_name);
        if (raw == "." || raw == "..")
            continue;
        entries.push_back({QFile::decodeName(raw), base + raw});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const int c = a.name.compare(b.name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return entries;
}

}  // namespace

void FontDirectoryScanner::ScanFontDirectory(const QString& dir)
{
    if (Stop())
        return;
    QByteArray base = QFile::encodeName(dir);
    if (!base.endsWith('/'))
        base += '/';
    struct stat self {};
    if (stat(base.constData(), &self) != 0 || !S_ISDIR(self.st_mode))
        return;
    // A link back up the tree would otherwise send the walk round for ever.
    if (!m_visited.emplace(self.st_dev, self.st_ino).second)
        return;
    DIR* handle = opendir(base.constData());
    if (!handle)
        return;  // unreadable: nothing added, the rest of the tree goes on
    const std::vector<Entry> entries = ReadEntries(handle, base);
    closedir(handle);

    std::vector<QString> subdirectories;
    for (const Entry& entry : entries) {
        if (Stop())
            break;
        if (m_hooks.pumpEvents)
            m_hooks.pumpEvents();
        struct stat st {};
        if (stat(entry.path.constData(), &st) != 0)
            continue;  // a dangling link or a vanished file
        const QString full = QFile::decodeName(entry.path);
        if (S_ISDIR(st.st_mode)) {
            subdirectories.push_back(full);
        } else if (S_ISREG(st.st_mode) && IsFontFileName(full) &&
                   access(entry.path.constData(), R_OK) == 0 && m_hooks.fontFile) {
            // An unreadable file is passed over like an unreadable folder;
            // a pipe or a device named like a font is never opened (a pipe
            // would block the window's thread for ever).
            m_hooks.fontFile(full);
        }
    }
    for (const QString& sub : subdirectories) {
        if (Stop())
            break;
        ScanFontDirectory(sub);
    }
}
