/*
 * Makes `count` renamed copies of one font file: each copy has the family name bytes replaced,
 * once as plain ASCII and once as UTF-16 big-endian, and is written under a zero-padded file name.
 * Answers how many copies were written in full, or 0 when the source font can't be read.
 */
#include "BenchFonts.h"

#include <QByteArray>
#include <QFile>

namespace {

void ReplaceAll(QByteArray& data, const QByteArray& from, const QByteArray& to)
{
    // The search resumes after the inserted text, so a replacement that itself contains `from` is
    // not matched again.
    for (qsizetype at = data.indexOf(from); at >= 0; at = data.indexOf(from, at + to.size()))
        data.replace(at, from.size(), to);
}

QByteArray Utf16Be(const QByteArray& ascii)
{
    QByteArray out;
    for (char c : ascii) {
        out.append('\0');
        out.append(c);
    }
    return out;
}

}  // namespace

int MakeBenchFonts(const QString& dir, int count)
{
    QFile source(QStringLiteral("/usr/share/wine/fonts/marlett.ttf"));
    if (!source.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray original = source.readAll();
    const QByteArray family("Marlett");
    int written = 0;
    for (int i = 0; i < count; ++i) {
        // For example, i = 42 gives "F000042": seven bytes, the same length as "Marlett", so no
        // offset inside the file moves.
        const QByteArray name = QByteArray("F") + QByteArray::number(i).rightJustified(6, '0');
        QByteArray data = original;
        ReplaceAll(data, family, name);
        ReplaceAll(data, Utf16Be(family), Utf16Be(name));
        QFile out(dir + QStringLiteral("/font%1.ttf").arg(i, 4, 10, QLatin1Char('0')));
        if (out.open(QIODevice::WriteOnly) && out.write(data) == data.size())
            ++written;
    }
    return written;
}
