#include "snapshot/hook/DeskHook.h"

#include "platform/DeskHookProtocol.h"
#include "snapshot/hook/DesktopBackend.h"
#include "snapshot/hook/HookWindow.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace {

struct HookState {
    std::mutex mutex;
    unsigned long notifyWindow = 0;
    unsigned long desktopWindow = 0;
    std::atomic<bool> busy{false};
};

HookState& State()
{
    static HookState* state = new HookState;  // outlives a helper still running at exit
    return *state;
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
    if (notify == 0 || ownerPid == 0)
        return false;
    std::unique_ptr<deskhook::DesktopBackend> backend = deskhook::ChooseBackend(static_cast<pid_t>(ownerPid));
    if (!backend)
        return false;
    bool expected = false;
    if (!state.busy.compare_exchange_strong(expected, true))
        return false;
    auto window = deskhook::HookWindow::Open(notify, std::move(backend));
    if (!window) {
        state.busy = false;
        return false;
    }
    // The helper owns its window and ends by itself: after WM_CLOSE, or
    // when nobody talks to it for 10 seconds.
    std::thread([window = std::move(window), &state]() mutable {
        window->Run();
        window.reset();
        state.busy = false;
    }).detach();
    return true;
}

extern "C" void UnInstallHook()
{
    // Nothing to take down here: the helper finishes the command it was
    // given and closes its window itself, so the caller never waits on it.
}
