// `huelet history`: the colour history for scripts, as palette files too.
#include "color/core/HistoryCommand.h"

#include "base/SafeFileWriter.h"
#include "base/TerminalText.h"
#include "color/core/CodeLine.h"
#include "color/core/GimpPaletteReader.h"
#include "color/core/PaletteExport.h"
#include "color/core/PickSettings.h"
#include "settings/DataDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Status 2 marks wrong arguments, which Fail's 1 does not.
int Usage()
{
    std::fprintf(stderr, "Usage: huelet %s\n", kHistoryCommandUsage);
    return 2;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "huelet history: %s\n", message.c_str());
    return 1;
}

int Print(int argc, char** argv)
{
    CodeLineFormat format;
    // Codes print as hex unless an option below chooses otherwise.
    ParseCodeLineFormat("hex", format);
    for (int k = 0; k < argc; ++k) {
        // An empty optional means the argument was not understood; a non-empty message is printed
        // as it stands. Both end with status 2.
        const auto error = TakeLineFormatOption(argc, argv, k, format);
        if (!error)
            return Usage();
        if (!error->empty()) {
            std::fprintf(stderr, "huelet history: %s\n", error->c_str());
            return 2;
        }
    }
    const ColorHistory history = LoadColorHistory(SettingsFilePath());
    for (const Color color : history.Colors())
        std::printf("%s\n", FormatCodeLine(color, format).c_str());
    return 0;
}

int Export(const char* path)
{
    // The format is chosen from the path alone, and an unknown one is a usage error.
    const auto format = PaletteFormatFor(path);
    if (!format) {
        std::fprintf(stderr, "huelet history: cannot tell the palette format of '%s': name it %s\n",
                     EscapeControlCharacters(path).c_str(), PaletteExtensionList().c_str());
        return 2;
    }
    const std::string bytes = WritePalette(*format, LoadColorHistory(SettingsFilePath()).Colors());
    std::string error;
    return WriteFileSafely(path, bytes, &error) ? 0 : Fail(error);
}

// The file's bytes, at most one more than a palette may have; a regular file
// only, so that a FIFO or a device neither blocks nor streams forever.
bool ReadPaletteFile(const char* path, std::string* bytes, std::string* error)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the file type is
    // checked only after the open.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = "cannot read " + EscapeControlCharacters(path) + ": " +
                 (fd < 0 ? std::strerror(errno) : "not a file");
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    char chunk[65536];
    bool ok = true;
    // The loop stops once the text is longer than a palette may be, so ReadGimpPalette reports the
    // size without the whole file being read.
    while (bytes->size() <= kMaxPaletteBytes) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 is the end of the file; a negative one, other than EINTR, is an error
        // reported with errno.
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        bytes->append(chunk, static_cast<std::size_t>(got));
    }
    if (!ok)
        *error = "cannot read " + EscapeControlCharacters(path) + ": " + std::strerror(errno);
    ::close(fd);
    return ok;
}

int Import(const char* path)
{
    std::string bytes, error;
    if (!ReadPaletteFile(path, &bytes, &error))
        return Fail(error);
    // The whole file is parsed before the history is loaded, so a damaged line leaves the history
    // as it was.
    const GimpPaletteRead read = ReadGimpPalette(bytes);
    if (!read.Ok())
        return Fail(EscapeControlCharacters(path) + " line " + std::to_string(read.badLine) + ": " +
                    read.problem + "; nothing imported");
    const QString settings = SettingsFilePath();
    ColorHistory history = LoadColorHistory(settings);
    history.AddAll(read.colors);
    return SaveColorHistory(settings, history) ? 0 : Fail("cannot write " + settings.toStdString());
}

int Clear()
{
    const QString settings = SettingsFilePath();
    // Clearing is saving an empty history over the stored one.
    return SaveColorHistory(settings, ColorHistory())
               ? 0
               : Fail("cannot write " + settings.toStdString());
}

}  // namespace

int RunHistoryCommand(int argc, char** argv)
{
    // With no arguments the action is empty and the history is printed in hex. Any first word
    // other than the three actions, an option included, also goes to Print with every argument.
    const std::string_view action = argc > 0 ? argv[0] : "";
    if (action == "export")
        return argc == 2 ? Export(argv[1]) : Usage();
    if (action == "import")
        return argc == 2 ? Import(argv[1]) : Usage();
    if (action == "clear")
        return argc == 1 ? Clear() : Usage();
    return Print(argc, argv);
}
