/*
 * Saves and restores icon positions in xfdesktop's icons rc file; Save only reads it. Restore
 * switches the icon style off through xfconf-query and rewrites the file with PlaceXfdesktopItems.
 * It then puts the earlier style back, or resets the property when that style could not be read.
 * The style comes back even when writing failed, and a write failure is reported before a style
 * failure.
 */
#include "snapshot/hook/BackendSupport.h"
#include "snapshot/hook/DesktopBackend.h"
#include "snapshot/hook/XfdesktopItems.h"

#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>

namespace deskhook {

namespace {

constexpr int kCommandTimeoutMs = 3000;

// xfdesktop keeps one file per screen size and links the one in use as
// icons.screen.latest.rc.
std::string IconsFile()
{
    const std::string folder = ConfigHome() + "/xfce4/desktop";
    char resolved[PATH_MAX];
    // A resolvable link wins. Otherwise the newest icons.screen0-*.rc by modification time is
    // used, and an empty result means no file was found.
    if (::realpath((folder + "/icons.screen.latest.rc").c_str(), resolved))
        return resolved;
    std::string newest;
    long long newestTime = -1;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.rfind("icons.screen0-", 0) != 0 || name.size() < 3 ||
                name.substr(name.size() - 3) != ".rc")
                continue;
            struct stat info {};
            // On equal times the entry read first is kept, and readdir gives no set order.
            if (::stat((folder + "/" + name).c_str(), &info) == 0 && info.st_mtime > newestTime) {
                newestTime = info.st_mtime;
                newest = folder + "/" + name;
            }
        }
        ::closedir(dir);
    }
    return newest;
}

std::vector<std::string> StyleCommand(std::initializer_list<std::string> tail)
{
    std::vector<std::string> argv = {"xfconf-query", "-c", "xfce4-desktop", "-p",
                                     "/desktop-icons/style"};
    // The tail follows the property path, so an empty tail only queries the current style.
    argv.insert(argv.end(), tail);
    return argv;
}

class XfdesktopBackend : public DesktopBackend {
public:
    const char* Name() const override { return "xfdesktop"; }

    BackendOutcome Save(std::vector<DeskIconRecord>& icons) override
    {
        std::string text;
        const std::string file = IconsFile();
        if (file.empty() || !ReadTextFile(file, text))
            return {false, "xfdesktop has not stored its icon positions yet."};
        icons = ReadXfdesktopItems(text, DesktopFolder());
        return {true, {}};
    }

    BackendOutcome Restore(const std::vector<DeskIconRecord>& icons) override
    {
        const std::string file = IconsFile();
        if (file.empty())
            return {false, "xfdesktop has not stored its icon positions yet."};
        // xfdesktop writes the file from memory while its icons show, so it is
        // changed while they are switched off, and switching them back on
        // reads it. The user's own style comes back afterwards.
        std::string style;
        // A failed query is not fatal: with hadStyle false the property is later reset instead of
        // set to a value.
        const bool hadStyle = RunCommand(StyleCommand({}), kCommandTimeoutMs, &style) == 0;
        while (!style.empty() && (style.back() == '\n' || style.back() == ' '))
            style.pop_back();
        // Refuses when the style already holds 0, the same value used below to switch the icons
        // off.
        if (hadStyle && style == "0")
            return {false, "xfdesktop shows no icons."};
        // -n creates the property when it does not exist yet, and -t int gives it its type.
        if (RunCommand(StyleCommand({"-n", "-t", "int", "-s", "0"}), kCommandTimeoutMs) != 0)
            return {false, "xfconf-query could not switch xfdesktop's icons off."};

        const std::string folder = DesktopFolder();
        PlacementCounts counts;
        std::string text;
        bool written = false;
        // An unreadable file leaves written false, which is reported only after the style is back.
        if (ReadTextFile(file, text)) {
            const auto exists = [&](const std::string& name) { return EntryExists(folder, name); };
            written = WriteTextFileAtomically(
                file, PlaceXfdesktopItems(text, icons, folder, exists, counts));
        }
        // Runs whether or not the write succeeded, so the icons are not left switched off.
        const int back = hadStyle ? RunCommand(StyleCommand({"-s", style}), kCommandTimeoutMs)
                                  : RunCommand(StyleCommand({"-r"}), kCommandTimeoutMs);
        if (!written)
            return {false, "Cannot write " + file + "."};
        if (back != 0)
            return {false, "xfconf-query could not switch xfdesktop's icons back on."};
        return {true, DescribePlacement(counts)};
    }
};

}  // namespace

// The pid goes unused: the file and the settings are found through the config home, not through
// the process.
std::unique_ptr<DesktopBackend> MakeXfdesktopBackend(pid_t)
{
    return std::make_unique<XfdesktopBackend>();
}

}  // namespace deskhook
