#pragma once
// One desktop manager's way of storing and applying icon positions.
#include "snapshot/core/DeskIconFile.h"

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace deskhook {

struct BackendOutcome {
    bool ok = false;
    std::string note;  // for the user: why it failed, or what was left out
};

// What a restore did with the records it was given.
struct PlacementCounts {
    int placed = 0;
    int missing = 0;          // no such icon on the desktop any more
    int unrepresentable = 0;  // a name the manager's store cannot carry
};

// "" when everything was placed, else one sentence naming what was left.
std::string DescribePlacement(const PlacementCounts& counts);

class DesktopBackend {
public:
    virtual ~DesktopBackend() = default;
    virtual const char* Name() const = 0;
    // The positions the manager stores now, names relative to the desktop folder.
    virtual BackendOutcome Save(std::vector<DeskIconRecord>& icons) = 0;
    // Moves the icons named in `icons` that still exist; others stay where they are.
    virtual BackendOutcome Restore(const std::vector<DeskIconRecord>& icons) = 0;
};

// The backend for the desktop run by process `pid` (its name and command
// line tell the manager); null for a manager this library does not know.
std::unique_ptr<DesktopBackend> ChooseBackend(pid_t pid);

std::unique_ptr<DesktopBackend> MakePcmanfmBackend(pid_t pid);
std::unique_ptr<DesktopBackend> MakeXfdesktopBackend(pid_t pid);
// `prefix` names the metadata keys: "caja", "nemo" or "nautilus".
std::unique_ptr<DesktopBackend> MakeGvfsBackend(pid_t pid, const std::string& prefix);

}  // namespace deskhook
