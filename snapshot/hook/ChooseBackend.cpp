/*
 * Turns restore counts into a note for the user, and picks the backend for a desktop from the
 * owning process's name. For a gjs process the name alone is not enough, so its command-line
 * arguments decide whether GNOME's desktop icons are running.
 */
#include "snapshot/hook/BackendSupport.h"
#include "snapshot/hook/DesktopBackend.h"

namespace deskhook {

std::string DescribePlacement(const PlacementCounts& counts)
{
    std::string note;
    if (counts.missing > 0)
        note += std::to_string(counts.missing) +
                " icon(s) of the snapshot are no longer on the desktop. ";
    if (counts.unrepresentable > 0)
        note += std::to_string(counts.unrepresentable) +
                " icon(s) have names this desktop cannot store and were left where they are.";
    // Trims the space left after the first sentence when the second is absent. With both counts at
    // zero the note is empty.
    while (!note.empty() && note.back() == ' ')
        note.pop_back();
    return note;
}

std::unique_ptr<DesktopBackend> ChooseBackend(pid_t pid)
{
    const std::string name = ProcessName(pid);
    if (name == "pcmanfm")
        return MakePcmanfmBackend(pid);
    if (name == "xfdesktop")
        return MakeXfdesktopBackend(pid);
    if (name == "caja")
        return MakeGvfsBackend(pid, "caja");
    if (name == "nemo-desktop" || name == "nemo")
        return MakeGvfsBackend(pid, "nemo");
    // GNOME's desktop icons run as a gjs script.
    if (name == "gjs" || name == "gjs-console") {
        // An argument containing "ding" or "desktop-icons" marks GNOME's desktop script. A gjs
        // process with neither falls through to null, like any unknown name.
        for (const std::string& arg : ProcessArguments(pid))
            if (arg.find("ding") != std::string::npos ||
                arg.find("desktop-icons") != std::string::npos)
                return MakeGvfsBackend(pid, "nautilus");
    }
    return nullptr;
}

}  // namespace deskhook
