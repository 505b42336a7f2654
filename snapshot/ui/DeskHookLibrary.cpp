#include "snapshot/ui/DeskHookLibrary.h"

#include "snapshot/hook/DeskHook.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace {

constexpr char kLibraryName[] = "libhuelet-deskhook.so";

struct Entries {
    decltype(&::InitDeskHook) init = nullptr;
    decltype(&::InstallHook) install = nullptr;
    decltype(&::TakeDeskHookChannel) take = nullptr;
    decltype(&::UnInstallHook) uninstall = nullptr;
};

// Beside this code first: the desktop module is installed in the library's
// folder, and a module's own run path does not reach dlopen under the
// sanitizers. Then by name, which also finds a copy already loaded (a test
// program linked with it).
void* OpenLibrary()
{
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&DeskHookLibrary::InstallHook), &self) != 0 &&
        self.dli_fname) {
        std::string path = self.dli_fname;
        const std::size_t slash = path.rfind('/');
        if (slash != std::string::npos) {
            path.replace(slash + 1, std::string::npos, kLibraryName);
            if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
                return handle;
        }
    }
    return dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
}

const Entries& Load()
{
    static Entries entries;
    static std::once_flag once;
    std::call_once(once, [] {
        void* library = OpenLibrary();
        Entries found;
        if (library) {
            found.init = reinterpret_cast<decltype(found.init)>(dlsym(library, "InitDeskHook"));
            found.install =
                reinterpret_cast<decltype(found.install)>(dlsym(library, "InstallHook"));
            found.take =
                reinterpret_cast<decltype(found.take)>(dlsym(library, "TakeDeskHookChannel"));
            found.uninstall =
                reinterpret_cast<decltype(found.uninstall)>(dlsym(library, "UnInstallHook"));
        }
        if (found.init && found.install && found.take && found.uninstall) {
            entries = found;  // the library stays loaded for the rest of the run
        } else {
            const char* why = dlerror();
            std::fprintf(stderr, "huelet: cannot load %s: %s\n", kLibraryName,
                         why ? why : "entry points missing");
        }
    });
    return entries;
}

}  // namespace

namespace DeskHookLibrary {

bool InitDeskHook(unsigned long notifyWindow, unsigned long desktopWindow)
{
    const Entries& hook = Load();
    return hook.init && hook.init(notifyWindow, desktopWindow);
}

bool InstallHook(unsigned long ownerPid)
{
    const Entries& hook = Load();
    return hook.install && hook.install(ownerPid);
}

bool TakeDeskHookChannel(unsigned long* hookWindow, unsigned char* key, unsigned int keySize)
{
    const Entries& hook = Load();
    return hook.take && hook.take(hookWindow, key, keySize);
}

void UnInstallHook()
{
    const Entries& hook = Load();
    if (hook.uninstall)
        hook.uninstall();
}

}  // namespace DeskHookLibrary
