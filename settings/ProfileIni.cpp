#include "settings/ProfileIni.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

namespace {

// A settings file is a few hundred bytes; anything far larger, or holding NUL
// bytes, is not ours to parse or rewrite.
constexpr qint64 kMaxFileSize = 1 << 20;

enum class Load { Missing, Ok, Unusable };

struct IniText {
    QList<QByteArray> lines;
    QByteArray eol = "\n";
    bool endsWithEol = true;
};

Load LoadIni(const QString& path, IniText* text)
{
    QFile file(path);
    if (!file.exists())
        return Load::Missing;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return Load::Unusable;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError || data.contains('\0'))
        return Load::Unusable;
    if (data.contains("\r\n"))
        text->eol = "\r\n";
    text->endsWithEol = data.isEmpty() || data.endsWith('\n');
    text->lines = data.split('\n');
    if (data.endsWith('\n'))
        text->lines.removeLast();
    for (QByteArray& line : text->lines)
        if (line.endsWith('\r'))
            line.chop(1);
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
        const QByteArray name = SectionName(text.lines[i]);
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (qsizetype i = 0; i < text.lines.size(); ++i) {
        file.write(text.lines[i]);
        if (i + 1 < text.lines.size() || text.endsWithEol)
            file.write(text.eol);
    }
    return file.commit();
}

}  // namespace

unsigned GetPrivateProfileInt(const QString& section, const QString& key, unsigned defaultValue,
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
        if (!IsKeyLine(text.lines[i], key, &value))
            continue;
        unsigned n = 0;
        return ParseUnsigned(value, &n) ? n : defaultValue;
    }
    return defaultValue;
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& path)
{
    IniText text;
    if (LoadIni(path, &text) == Load::Unusable)
        return false;
    const QByteArray line = key.toLocal8Bit() + '=' + value.toLocal8Bit();
    auto [begin, end] = FindSection(text, section);
    if (begin < 0) {
        text.lines.append('[' + section.toLocal8Bit() + ']');
        text.lines.append(line);
        text.endsWithEol = true;
        return SaveIni(path, text);
    }
    for (qsizetype i = begin + 1; i < end; ++i) {
        if (IsKeyLine(text.lines[i], key, nullptr)) {
            text.lines[i] = line;
            return SaveIni(path, text);
        }
    }
    // New keys go after the section's last non-blank line.
    qsizetype at = end;
    while (at > begin + 1 && text.lines[at - 1].trimmed().isEmpty())
        --at;
    text.lines.insert(at, line);
    if (at == text.lines.size() - 1)
        text.endsWithEol = true;
    return SaveIni(path, text);
}
