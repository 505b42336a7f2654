#include "snapshot/hook/BackendSupport.h"
#include "snapshot/hook/DesktopBackend.h"
#include "snapshot/hook/PcmanfmItems.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>

namespace deskhook {

namespace {

// pcmanfm keeps the file of monitor N under its profile; this library saves
// the first monitor's desktop.
class PcmanfmBackend : public DesktopBackend {
public:
    explicit PcmanfmBackend(pid_t pid) : m_pid(pid)
    {
        const std::vector<std::string> args = ProcessArguments(pid);
        for (std::size_t k = 1; k < args.size(); ++k) {
            const std::string& a = args[k];
            if (a.rfind("--profile=", 0) == 0)
                m_profile = a.substr(10);
            else if ((a == "--profile" || a == "-p") && k + 1 < args.size())
                m_profile = args[k + 1];
        }
        if (m_profile.empty() || m_profile.find('/') != std::string::npos || m_profile == "..")
            m_profile = "default";
    }

    const char* Name() const override { return "pcmanfm"; }

    BackendOutcome Save(std::vector<DeskIconRecord>& icons) override
    {
        std::string text;  // empty when no icon has been moved yet: nothing is stored
        if (!ReadTextFile(ItemsFile(), text) && errno != ENOENT)
            return {false, "Cannot read " + ItemsFile() + "."};
        icons = ReadPcmanfmItems(text);
        // pcmanfm stores the place of an icon only once it was moved; the
        // others it lays out anew each time. Say so rather than show a
        // snapshot that silently lacks them.
        const int unplaced = CountUnstored(icons);
        if (unplaced > 0)
            return {true, std::to_string(unplaced) +
                              " icon(s) that pcmanfm placed by itself have no stored place and "
                              "were left out: "
                              "move each once to keep it in the snapshot."};
        return {true, {}};
    }

    BackendOutcome Restore(const std::vector<DeskIconRecord>& icons) override
    {
        const std::string folder = DesktopFolder();
        PlacementCounts counts;
        std::vector<DeskIconRecord> present;
        for (const DeskIconRecord& icon : icons) {
            if (!EntryExists(folder, icon.name))
                ++counts.missing;
            else if (!PcmanfmCanName(icon.name))
                ++counts.unrepresentable;
            else
                present.push_back(icon);
        }
        counts.placed = static_cast<int>(present.size());
        if (present.empty())
            return {true, DescribePlacement(counts)};

        // pcmanfm rewrites the file from memory whenever an icon moves, so
        // the file is only written while its desktop is off; with no other
        // window open that also ends the process.
        std::vector<std::string> off = {"pcmanfm", "--desktop-off"};
        std::vector<std::string> on = {"setsid", "-f", "pcmanfm", "--desktop"};
        if (m_profile != "default") {
            off.push_back("--profile=" + m_profile);
            on.push_back("--profile=" + m_profile);
        }
        if (RunCommand(off, 3000) != 0)
            return {false, "pcmanfm did not turn its desktop off."};
        WaitForProcessGone(m_pid, 3000);

        std::string text = "[*]\n";
        const bool readable = ReadTextFile(ItemsFile(), text) || errno == ENOENT;
        const bool written =
            readable && WriteTextFileAtomically(
                            ItemsFile(), PlacePcmanfmItems(text, present, &counts.unrepresentable));
        const bool back = RunCommand(on, 3000) == 0;
        if (!readable)
            return {false, "Cannot read " + ItemsFile() + "."};
        if (!written)
            return {false, "Cannot write " + ItemsFile() + "."};
        if (!back)
            return {false, "pcmanfm did not turn its desktop back on."};
        return {true, DescribePlacement(counts)};
    }

private:
    // Files on the desktop (hidden ones are not shown) without a record.
    static int CountUnstored(const std::vector<DeskIconRecord>& icons)
    {
        DIR* dir = opendir(DesktopFolder().c_str());
        if (!dir)
            return 0;
        int count = 0;
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.empty() || name[0] == '.')
                continue;
            const bool stored =
                std::any_of(icons.begin(), icons.end(),
                            [&](const DeskIconRecord& icon) { return icon.name == name; });
            count += stored ? 0 : 1;
        }
        closedir(dir);
        return count;
    }

    std::string ItemsFile() const
    {
        return ConfigHome() + "/pcmanfm/" + m_profile + "/desktop-items-0.conf";
    }

    pid_t m_pid;
    std::string m_profile;
};

}  // namespace

std::unique_ptr<DesktopBackend> MakePcmanfmBackend(pid_t pid)
{
    return std::make_unique<PcmanfmBackend>(pid);
}

}  // namespace deskhook
