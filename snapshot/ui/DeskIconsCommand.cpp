/*
 * Runs the desktop-icons subcommand. It checks the verb and resolves the file to an absolute path
 * that fits the hook's buffer. "list" prints the records, while "save" and "restore" run a private
 * event loop around DeskHookPort. That loop installs the hook, waits for READY and DONE or ten
 * seconds, then removes the hook. A save counts as done only when a new readable snapshot has
 * appeared at the path.
 */
#include "snapshot/ui/DeskIconsCommand.h"

#include "platform/DeskHookPort.h"
#include "settings/DataDirectory.h"
#include "platform/DeskHookProtocol.h"
#include "snapshot/core/DeskIconFile.h"
#include "snapshot/core/SnapshotText.h"
#include "base/TerminalText.h"
#include "snapshot/ui/DeskHookLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/stat.h>

namespace {

int Usage()
{
    std::fprintf(stderr, "Usage: huelet %s\n", kDeskIconsCommandUsage);
    // Exit code 2 marks bad usage.
    return 2;
}

// Reasons may carry names from the snapshot file or the desktop: escaped.
void Say(const QString& text)
{
    // The text is converted to the local 8-bit encoding and its control characters escaped before
    // printing.
    const std::string line = EscapeControlCharacters(text.toLocal8Bit().toStdString());
    std::fprintf(stderr, "huelet desktop-icons: %s\n", line.c_str());
}

int Fail(const QString& reason)
{
    Say(reason);
    return 1;
}

int List(const std::string& path)
{
    const DeskIconSnapshot snapshot = ReadDeskIconFile(path);
    // Missing, Damaged and NegativeCount fail; any other status prints the records it has.
    if (snapshot.status == DeskIconReadStatus::Missing)
        return Fail(QStringLiteral("no snapshot file %1").arg(QString::fromStdString(path)));
    if (snapshot.status == DeskIconReadStatus::Damaged ||
        snapshot.status == DeskIconReadStatus::NegativeCount)
        return Fail(QString::fromStdString(snapshot.problem + " (" + path + ")"));
    for (const DeskIconRecord& icon : snapshot.records)
        std::printf("%d\t%d\t%s\n", icon.x, icon.y, EscapeControlCharacters(icon.name).c_str());
    return 0;
}

// Which file a path names, to tell a file written anew from the one before.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
};

FileIdentity IdentityOf(const std::string& path)
{
    struct stat info {};
    // Any stat failure reads as "no file".
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return {true, info.st_dev, info.st_ino, info.st_mtim};
}

// The file at `path` is a readable snapshot, and not the one found there before.
bool IsFreshSnapshot(const std::string& path, const FileIdentity& before)
{
    const FileIdentity now = IdentityOf(path);
    if (!now.exists || ReadDeskIconFile(path).status != DeskIconReadStatus::Ok)
        return false;
    // Fresh when there was no file before, or when device, inode or modification time differs; a
    // file replaced by rename has a new inode even with the same time.
    return !before.exists || now.device != before.device || now.inode != before.inode ||
           now.modified.tv_sec != before.modified.tv_sec ||
           now.modified.tv_nsec != before.modified.tv_nsec;
}

// Drives one command through the hook library as the window's buttons do.
int Carry(const std::string& path, std::uint16_t command)
{
    // Qt keeps a reference to the argument count, so both must outlive `app`, which they do within
    // this function.
    int qtArgc = 1;
    char* qtArgv[] = {const_cast<char*>("huelet"), nullptr};
    QCoreApplication app(qtArgc, qtArgv);
    DeskHookPort port;
    if (!port.IsOpen())
        return Fail(port.Problem());
    const DesktopWindow desktop = port.FindDesktop();
    if (command == DESKHOOK_SAVE)
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    DeskHookLibrary::InitDeskHook(port.Window(), desktop.window);
    if (desktop.window == 0 || !DeskHookLibrary::InstallHook(desktop.pid))
        return Fail(NoDesktopMessage().section(QLatin1Char('\n'), 0, 0));
    unsigned long hookWindow = 0;
    DeskHookKey key{};
    // Unlike the window, a missing channel ends the command at once.
    if (!DeskHookLibrary::TakeDeskHookChannel(&hookWindow, key.data(), key.size()))
        return Fail(QStringLiteral("the desktop hook did not open its window"));
    port.Expect(hookWindow, key);
    // Taken before the path is handed over, so anything the hook writes afterwards differs from
    // it.
    const FileIdentity before = IdentityOf(path);

    std::array<char, kSnapshotPathSize> buffer{};
    // RunDeskIconsCommand rejected paths of kSnapshotPathSize bytes or more, so the path and its
    // terminator fit.
    std::memcpy(buffer.data(), path.c_str(), path.size() + 1);
    // These defaults stand if the ten-second timer quits the loop.
    int status = 1;
    QString reason = NoAnswerMessage();
    QObject::connect(
        &port, &DeskHookPort::messageArrived, &app,
        [&](unsigned int message, unsigned long w, long l) {
            if (message == WM_DESKHOOK_READY) {
                const bool handedOver =
                    w == 1 && port.HandOver(buffer.data(), kSnapshotPathSize, command);
                DeskHookLibrary::UnInstallHook();
                if (!handedOver) {
                    reason = QStringLiteral("the desktop hook did not open its window");
                    app.quit();
                }
            } else if (message == WM_DESKHOOK_DONE && w != 0) {
                const QString note = port.TakeNote();
                // Only kDeskHookOk counts as success.
                status = l == kDeskHookOk ? 0 : 1;
                reason = note.isEmpty()
                             ? QStringLiteral("the desktop could not carry the command out")
                             : note;
                // A save that says it went well has put a new snapshot at the path.
                if (status == 0 && command == DESKHOOK_SAVE && !IsFreshSnapshot(path, before)) {
                    status = 1;
                    reason = QStringLiteral("the snapshot file was not written");
                }
                // A success with a note prints the note and still exits 0.
                if (status == 0 && !note.isEmpty())
                    Say(note);
                app.quit();
            }
        });
    QTimer::singleShot(std::chrono::seconds(10), &app, [&] {
        DeskHookLibrary::UnInstallHook();
        app.quit();
    });
    app.exec();
    // Fail prints the reason and returns 1.
    return status == 0 ? 0 : Fail(reason);
}

}  // namespace

int RunDeskIconsCommand(int argc, char** argv)
{
    // argv[0] is the verb and argv[1] the optional file.
    if (argc < 1 || argc > 2) {
        return Usage();
    }
    const std::string verb = argv[0];
    if (verb != "save" && verb != "restore" && verb != "list")
        return Usage();
    QString file = argc == 2 ? QString::fromLocal8Bit(argv[1])
                             : GetDataDirectory() + QLatin1String(kDeskIconFileName);
    // The path goes to the desktop's hook, so a relative path is resolved here against this
    // process's current directory.
    file = QFileInfo(file).absoluteFilePath();
    const std::string path = QFile::encodeName(file).toStdString();
    // The limit leaves room for the terminator; an embedded NUL would cut the C string short.
    if (path.size() >= kSnapshotPathSize || path.find('\0') != std::string::npos)
        return Fail(PathTooLongMessage());
    if (verb == "list")
        return List(path);
    return Carry(path, verb == "save" ? DESKHOOK_SAVE : DESKHOOK_RESTORE);
}
