/*
 * Keeps the session's XDG autostart entry for the program. QuoteExecProgram and UnquoteExecProgram
 * turn a program path into a single quoted Exec= value and back. ReadAutostartProgram pulls that
 * value out of an existing entry, and SetRunAtStartup writes or deletes the whole entry.
 * SyncRunAtStartup ties them together at start: it compares the entry's program with the current
 * path and rewrites the entry when they differ. The two-argument overloads only add
 * AutostartEntryPath(), so any entry file can be passed instead.
 */
#include "settings/RunAtStartup.h"

#include "base/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A relative XDG_CONFIG_HOME is ignored and the home folder's .config is used, as the XDG base
// directory rules ask.
QString ConfigHome()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

// Second level of the Desktop Entry rules: the escapes of a string value.
QString EscapeStringValue(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

// Reverses EscapeStringValue and also turns "\s" into a blank; a backslash that ends the text is
// kept as it is.
QString UnescapeStringValue(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\') || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[++i];
        switch (next.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        default: out += next;  // "\\" and anything unknown
        }
    }
    return out;
}

bool IsExecReserved(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
           c == QLatin1Char('\\');
}

}  // namespace

QString AutostartEntryPath() { return ConfigHome() + QStringLiteral("/autostart/huelet.desktop"); }

// Escapes on two levels, first the quoting rules of Exec= and then the string escapes of the whole
// value. For /x$y the first level gives "/x\$y" with its quotes, and the second doubles that
// backslash. A '%' is doubled instead, so 50% becomes "50%%".
QString QuoteExecProgram(const QString& program)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (IsExecReserved(c))
            quoted += QLatin1Char('\\');
        quoted += c;
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');  // a lone '%' would be a field code
    }
    quoted += QLatin1Char('"');
    return EscapeStringValue(quoted);
}

// Undoes QuoteExecProgram in reverse order, string escapes first and quoting second. Anything it
// would not have written, such as a backslash before an unreserved character, a lone '%' or a
// quote inside the program, yields empty rather than part of a program.
QString UnquoteExecProgram(const QString& value)
{
    const QString quoted = UnescapeStringValue(value.trimmed());
    if (quoted.size() < 2 || !quoted.startsWith(QLatin1Char('"')) ||
        !quoted.endsWith(QLatin1Char('"')))
        return {};
    QString program;
    for (qsizetype i = 1; i < quoted.size() - 1; ++i) {
        QChar c = quoted[i];
        if (c == QLatin1Char('\\')) {
            // The escaped character must come before the closing quote; at the last index, i + 1
            // would be that quote itself.
            if (i + 1 >= quoted.size() - 1 || !IsExecReserved(quoted[i + 1]))
                return {};
            c = quoted[++i];
        } else if (c == QLatin1Char('"')) {
            return {};  // a second argument or a stray quote
        } else if (c == QLatin1Char('%')) {
            if (i + 1 >= quoted.size() - 1 || quoted[i + 1] != QLatin1Char('%'))
                return {};
            ++i;
        }
        program += c;
    }
    return program;
}

QString ReadAutostartProgram(const QString& entryFile)
{
    // Without blocking, and only a regular file: a pipe at the entry's name
    // would otherwise hold the start up for ever.
    const int fd = ::open(QFile::encodeName(entryFile).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0)
        return {};
    QFile file;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    // An entry over 64 KiB is refused unread; the QFile closes the descriptor when it goes out of
    // scope.
    if (file.size() > 65536)
        return {};
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Only Exec= lines inside the [Desktop Entry] group count; any other group header turns
        // the search off until that group appears again.
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QStringLiteral("[Desktop Entry]");
        else if (inEntry && line.startsWith(QStringLiteral("Exec=")))
            return UnquoteExecProgram(line.mid(5));
    }
    return {};
}

int SetRunAtStartup(const QString& path, int enable, const QString& entryFile)
{
    // Any value other than 1 removes the entry and answers 0, whether or not there was a file to
    // remove.
    if (enable != 1) {
        QFile::remove(entryFile);
        return 0;
    }
    // Creates the entry's folder and its parents when they are missing, so the write below has
    // somewhere to go.
    QDir().mkpath(QFileInfo(entryFile).absolutePath());
    const QString text = QStringLiteral(
                             "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Huelet\n"
                             "Comment=Colour toolbox\n"
                             "Exec=%1\n"
                             "Icon=huelet\n"
                             "Terminal=false\n"
                             "X-GNOME-Autostart-enabled=true\n")
                             .arg(QuoteExecProgram(path));
    const QByteArray bytes = text.toUtf8();
    return WriteFileSafely(QFile::encodeName(entryFile).toStdString(),
                           std::string_view(bytes.constData(), bytes.size()), nullptr,
                           SafeFileWriter::Links::Follow)
               ? 1
               : 0;
}

int SetRunAtStartup(const QString& path, int enable)
{
    return SetRunAtStartup(path, enable, AutostartEntryPath());
}

void SyncRunAtStartup(const QString& path, int& flag, const QString& entryFile)
{
    if (!QFileInfo::exists(entryFile))
        return;
    // An entry that cannot be read, or is not a single quoted program, gives empty. For any
    // non-empty path it is therefore rewritten, and the flag takes the write's 1 or 0.
    if (ReadAutostartProgram(entryFile) == path)
        flag = 1;
    else
        flag = SetRunAtStartup(path, 1, entryFile);
}

void SyncRunAtStartup(const QString& path, int& flag)
{
    SyncRunAtStartup(path, flag, AutostartEntryPath());
}
