/*
 * Exports the C entry points of the desktop hook library over one process-wide state. InitDeskHook
 * must come first and records the notify and desktop windows. InstallHook chooses a backend for
 * the owner process, makes a key, opens the helper window and runs it on a detached thread.
 * TakeDeskHookChannel then hands that window and key out once. Each command the helper receives
 * goes through CarryCommand, which moves positions between the backend and the snapshot file,
 * while the busy flag lets only one helper exist at a time.
 */
#include "snapshot/hook/DeskHook.h"

#include "platform/DeskHookProtocol.h"
#include "platform/DeskHookSeal.h"
#include "platform/DeskHookWindow.h"
#include "snapshot/core/DeskIconFile.h"
#include "snapshot/hook/DesktopBackend.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <memory>
#include <string>
#include <vector>
#include <mutex>
#include <thread>

static_assert(kSnapshotPathSize == kCopyDataPathSize,
              "the path block carries the snapshot file's path buffer");

namespace {

struct HookState {
    std::mutex mutex;
    unsigned long notifyWindow = 0;
    unsigned long desktopWindow = 0;
    // Claimed by InstallHook and cleared when the helper thread ends or its window fails to open.
    // It is atomic because the detached thread clears it without taking the mutex.
    std::atomic<bool> busy{false};
    // The channel to the helper's window, until the program takes it.
    unsigned long hookWindow = 0;
    // Zeroed again once TakeDeskHookChannel has copied it out.
    DeskHookKey key{};
};

HookState& State()
{
    static HookState* state = new HookState;  // outlives a helper still running at exit
    return *state;
}

// Save: the backend's positions into the snapshot file. Restore: the file's
// positions through the backend.
deskhook::HookOutcome CarryCommand(deskhook::DesktopBackend& backend, unsigned int command,
                                   const std::string& path)
{
    // Any command other than DESKHOOK_SAVE is carried out as a restore.
    if (command == DESKHOOK_SAVE) {
        std::vector<DeskIconRecord> icons;
        const deskhook::BackendOutcome saved = backend.Save(icons);
        if (!saved.ok)
            return {false, saved.note};
        int leftOut = 0;
        std::string error;
        if (!WriteDeskIconFile(path, icons, &leftOut, &error))
            return {false, error};
        // A save that drops long names still succeeds. The note about them replaces the backend's
        // own note.
        if (leftOut > 0)
            return {true,
                    std::to_string(leftOut) +
                        " icon(s) have names too long for the snapshot file and were left out."};
        return {true, saved.note};
    }
    const DeskIconSnapshot snapshot = ReadDeskIconFile(path);
    if (snapshot.status == DeskIconReadStatus::Damaged ||
        snapshot.status == DeskIconReadStatus::NegativeCount)
        return {false, snapshot.problem};
    // Any status other than Ok, Damaged or NegativeCount, such as a missing file, is reported as
    // there being nothing to restore.
    if (snapshot.status != DeskIconReadStatus::Ok)
        return {false, "There is no snapshot to restore."};
    const deskhook::BackendOutcome restored = backend.Restore(snapshot.records);
    return {restored.ok, restored.note};
}

}  // namespace

extern "C" bool InitDeskHook(unsigned long notifyWindow, unsigned long desktopWindow)
{
    HookState& state = State();
    std::lock_guard lock(state.mutex);
    state.notifyWindow = notifyWindow;
    state.desktopWindow = desktopWindow;
    return true;
}

extern "C" bool InstallHook(unsigned long ownerPid)
{
    HookState& state = State();
    unsigned long notify = 0;
    {
        std::lock_guard lock(state.mutex);
        notify = state.notifyWindow;
    }
    // Without an earlier InitDeskHook, notify is zero and no helper starts.
    if (notify == 0 || ownerPid == 0)
        return false;
    std::unique_ptr<deskhook::DesktopBackend> backend =
        deskhook::ChooseBackend(static_cast<pid_t>(ownerPid));
    if (!backend)
        return false;
    const std::optional<DeskHookKey> key = MakeDeskHookKey();
    if (!key)
        return false;
    // The backend and key are made before the flag is claimed, so those failures leave busy
    // untouched. From here on, every failure path must clear it.
    bool expected = false;
    if (!state.busy.compare_exchange_strong(expected, true))
        return false;
    auto window = deskhook::HookWindow::Open(
        notify, *key,
        [backend = std::shared_ptr<deskhook::DesktopBackend>(std::move(backend))](
            unsigned int command, const std::string& path) {
            return CarryCommand(*backend, command, path);
        });
    if (!window) {
        state.busy = false;
        return false;
    }
    {
        std::lock_guard lock(state.mutex);
        // Published under the mutex for TakeDeskHookChannel. A later helper overwrites a channel
        // that nobody took.
        state.hookWindow = window->Window();
        state.key = *key;
    }
    // The helper owns its window and ends by itself: after WM_CLOSE, or
    // when nobody talks to it for 10 seconds.
    std::thread([window = std::move(window), &state]() mutable {
        window->Run();
        // The window is destroyed before busy clears, so a following InstallHook never runs
        // alongside an old window.
        window.reset();
        state.busy = false;
    }).detach();
    return true;
}

extern "C" bool TakeDeskHookChannel(unsigned long* hookWindow, unsigned char* key,
                                    unsigned int keySize)
{
    HookState& state = State();
    std::lock_guard lock(state.mutex);
    // keySize must match the stored key's size exactly; otherwise nothing is copied and the
    // channel stays available.
    if (state.hookWindow == 0 || !hookWindow || !key || keySize != state.key.size())
        return false;
    *hookWindow = state.hookWindow;
    std::copy(state.key.begin(), state.key.end(), key);
    // Clearing both the window and the key makes each helper's channel obtainable at most once.
    state.hookWindow = 0;
    state.key.fill(0);
    return true;
}

extern "C" void UnInstallHook()
{
    // Nothing to take down here: the helper finishes the command it was
    // given and closes its window itself, so the caller never waits on it.
}
