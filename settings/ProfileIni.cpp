#include "settings/ProfileIni.h"

#include "base/SafeFileWriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// A settings file is a few hundred bytes; anything far larger, or holding NUL
// bytes, is not ours to parse or rewrite.
constexpr qint64 kMaxFileSize = 1 << 20;

enum class Load { Missing, Ok, Unusable };

// Each line keeps its own ending ("\n", "\r\n", or what a last line without
// "\n" has: "\r" or nothing), so a rewrite changes nothing but the line it means to.
struct IniLine {
    QByteArray text;
    QByteArray eol;
};

struct IniText {
    QList<IniLine> lines;
    QByteArray eol = "\n";  // for new lines: the file's first line ending

    // A line to add before line `at` (or at the end), and a line ending for
    // the line before it when that was the unterminated last one.
    void Insert(qsizetype at, const QByteArray& text)
    {
        if (at > 0 && lines[at - 1].eol.isEmpty())
            lines[at - 1].eol = eol;
        else if (at > 0 && lines[at - 1].eol == "\r")  // a lone CR ends no line on reading back
            lines[at - 1].eol = "\r\n";
        lines.insert(at, {text, eol});
    }
};

// Reads at most one byte more than a settings file may have, from a regular
// file only: a FIFO, a device or a link to one is not a settings file, and
// opening it must not block.
Load ReadBounded(const QString& path, QByteArray* data)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? Load::Missing : Load::Unusable;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    while (ok && data->size() <= kMaxFileSize) {
        char chunk[4096];
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        ok = got >= 0;
        if (got <= 0)
            break;
        data->append(chunk, got);
    }
    ::close(fd);
    return ok && data->size() <= kMaxFileSize ? Load::Ok : Load::Unusable;
}

Load LoadIni(const QString& path, IniText* text)
{
    QByteArray data;
    const Load load = ReadBounded(path, &data);
    if (load != Load::Ok)
        return load;
    if (data.contains('\0'))
        return Load::Unusable;
    bool eolSeen = false;
    qsizetype at = 0;
    while (at < data.size()) {
        const qsizetype nl = data.indexOf('\n', at);
        IniLine line;
        if (nl < 0) {  // the last line, unterminated; a lone CR at its end stays its ending
            line.text = data.mid(at);
            if (line.text.endsWith('\r')) {
                line.text.chop(1);
                line.eol = "\r";
            }
            at = data.size();
        } else {
            const bool crlf = nl > at && data[nl - 1] == '\r';
            line.text = data.mid(at, nl - at - (crlf ? 1 : 0));
            line.eol = crlf ? QByteArray("\r\n") : QByteArray("\n");
            at = nl + 1;
            if (!eolSeen)
                text->eol = line.eol;
            eolSeen = true;
        }
        text->lines.append(line);
    }
    return Load::Ok;
}

bool SameName(const QByteArray& a, const QString& b)
{
    return QString::fromLocal8Bit(a.trimmed()).compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Name of the section a "[name]" line opens, or null.
QByteArray SectionName(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    if (!t.startsWith('['))
        return {};
    const qsizetype close = t.indexOf(']');
    return close < 0 ? QByteArray() : t.mid(1, close - 1);
}

bool IsKeyLine(const QByteArray& line, const QString& key, QByteArray* value)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0 || !SameName(line.left(eq), key))
        return false;
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return true;
}

// Index range [begin, end) of the first section named `section`; begin is the
// header line. begin < 0 when there is none.
std::pair<qsizetype, qsizetype> FindSection(const IniText& text, const QString& section)
{
    qsizetype begin = -1;
    for (qsizetype i = 0; i < text.lines.size(); ++i) {
        const QByteArray name = SectionName(text.lines[i].text);
        if (name.isNull())
            continue;
        if (begin >= 0)
            return {begin, i};
        if (SameName(name, section))
            begin = i;
    }
    return {begin, text.lines.size()};
}

bool ParseUnsigned(const QByteArray& value, unsigned* out)
{
    if (value.isEmpty())
        return false;
    bool ok = false;
    const qulonglong n = value.toULongLong(&ok, 10);
    if (!ok || n > 0xFFFFFFFFull)
        return false;
    *out = static_cast<unsigned>(n);
    return true;
}

bool SaveIni(const QString& path, const IniText& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray bytes;
    for (const IniLine& line : text.lines)
        bytes += line.text + line.eol;
    // The settings file may be a link into a dotfiles folder: written through.
    return WriteFileSafely(QFile::encodeName(path).toStdString(),
                           std::string_view(bytes.constData(), bytes.size()), nullptr,
                           SafeFileWriter::Links::Follow);
}

}  // namespace

unsigned ReadIniInt(const QString& section, const QString& key, unsigned defaultValue,
                    const QString& path)
{
    IniText text;
    if (LoadIni(path, &text) != Load::Ok)
        return defaultValue;
    const auto [begin, end] = FindSection(text, section);
    if (begin < 0)
        return defaultValue;
    QByteArray value;
    for (qsizetype i = begin + 1; i < end; ++i) {
        if (!IsKeyLine(text.lines[i].text, key, &value))
            continue;
        unsigned n = 0;
        return ParseUnsigned(value, &n) ? n : defaultValue;
    }
    return defaultValue;
}

QString ReadIniString(const QString& section, const QString& key, const QString& defaultValue,
                      const QString& path)
{
    IniText text;
    if (LoadIni(path, &text) != Load::Ok)
        return defaultValue;
    const auto [begin, end] = FindSection(text, section);
    QByteArray value;
    for (qsizetype i = begin + 1; begin >= 0 && i < end; ++i)
        if (IsKeyLine(text.lines[i].text, key, &value))
            return QString::fromLocal8Bit(value);
    return defaultValue;
}

bool WriteIniString(const QString& section, const QString& key, const QString& value,
                    const QString& path)
{
    IniText text;
    if (LoadIni(path, &text) == Load::Unusable)
        return false;
    const QByteArray line = key.toLocal8Bit() + '=' + value.toLocal8Bit();
    auto [begin, end] = FindSection(text, section);
    if (begin < 0) {
        text.Insert(text.lines.size(), '[' + section.toLocal8Bit() + ']');
        text.Insert(text.lines.size(), line);
        return SaveIni(path, text);
    }
    for (qsizetype i = begin + 1; i < end; ++i) {
        if (IsKeyLine(text.lines[i].text, key, nullptr)) {
            text.lines[i].text = line;  // its line ending stays
            return SaveIni(path, text);
        }
    }
    // New keys go after the section's last non-blank line.
    qsizetype at = end;
    while (at > begin + 1 && text.lines[at - 1].text.trimmed().isEmpty())
        --at;
    text.Insert(at, line);
    return SaveIni(path, text);
}
