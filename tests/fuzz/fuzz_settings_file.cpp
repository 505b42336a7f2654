// The settings file: read a key from any file, write one key, read it back.
// The write either leaves the file byte for byte as it was, or changes only
// the key's own line (keeping its line ending) or adds lines, every other
// line byte-identical.
#include "settings/ProfileIni.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QTemporaryDir* g_dir = nullptr;

// Lines with their endings, split as the settings code splits them.
QList<QByteArray> Lines(const QByteArray& data)
{
    QList<QByteArray> lines;
    qsizetype at = 0;
    while (at < data.size()) {
        const qsizetype nl = data.indexOf('\n', at);
        const qsizetype end = nl < 0 ? data.size() : nl + 1;
        lines.append(data.mid(at, end - at));
        at = end;
    }
    return lines;
}

// A line's ending as the settings code keeps it: "\r\n", "\n", or on a last
// line without "\n" a lone "\r" or nothing.
QByteArray Ending(const QByteArray& line)
{
    for (const char* ending : {"\r\n", "\n", "\r"})
        if (line.endsWith(ending))
            return ending;
    return {};
}

QByteArray Text(const QByteArray& line) { return line.left(line.size() - Ending(line).size()); }

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool OnlyTheKeyChanged(const QByteArray& before, const QByteArray& after)
{
    const QList<QByteArray> b = Lines(before), a = Lines(after);
    if (a.size() == b.size()) {  // one line replaced in place, its ending kept
        int changed = 0;
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (a[i] == b[i])
                continue;
            ++changed;
            if (Text(a[i]) != "Custom01=123" || Ending(a[i]) != Ending(b[i]))
                return false;
        }
        return changed <= 1;
    }
    // Lines added in one place: taking them out gives the old file back, but
    // for a last line without "\n" that may have got one.
    auto sameButLastEnding = [&](const QList<QByteArray>& rest) {
        if (rest.size() != b.size())
            return false;
        for (qsizetype i = 0; i < b.size(); ++i)
            if (rest[i] != b[i] && !(i == b.size() - 1 && Ending(b[i]) != "\n" &&
                                     Ending(b[i]) != "\r\n" && Text(rest[i]) == Text(b[i])))
                return false;
        return true;
    };
    for (qsizetype k = 0; k < a.size(); ++k) {
        if (Text(a[k]) != "Custom01=123")
            continue;
        QList<QByteArray> rest = a;
        rest.removeAt(k);
        if (sameButLastEnding(rest))
            return true;
        if (k > 0 && Text(a[k - 1]) == "[USERDEFCOLOR]") {
            rest.removeAt(k - 1);
            if (sameButLastEnding(rest))
                return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!g_dir)  // in memory where there is such a place: every save syncs to disk
        g_dir = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                    ? new QTemporaryDir(QStringLiteral("/dev/shm/huelet-fuzz-XXXXXX"))
                    : new QTemporaryDir;
    const QString path = g_dir->filePath(QStringLiteral("Huelet.ini"));
    const QByteArray before(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(before);
    }
    ReadIniInt(QStringLiteral("USERDEFCOLOR"), QStringLiteral("Custom02"), 7, path);
    const bool written = WriteIniString(QStringLiteral("USERDEFCOLOR"), QStringLiteral("Custom01"),
                                        QStringLiteral("123"), path);
    const QByteArray after = ReadAll(path);
    if (!written) {
        if (after != before)
            __builtin_trap();  // a refused write changed the file
        return 0;
    }
    if (ReadIniInt(QStringLiteral("USERDEFCOLOR"), QStringLiteral("Custom01"), 7, path) != 123)
        __builtin_trap();  // the key does not read back
    if (!OnlyTheKeyChanged(before, after))
        __builtin_trap();  // another line changed
    return 0;
}
