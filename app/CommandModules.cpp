#include "app/CommandModules.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

const char* FileName(CommandModule module)
{
    switch (module) {
    case CommandModule::Desktop: return "libhuelet_desktop.so";
    case CommandModule::Image: return "libhuelet_image.so";
    case CommandModule::History: return "libhuelet_history.so";
    case CommandModule::Grab: return "libhuelet_grab.so";
    }
    return "";
}

// dlopen() searches the run path of the object that calls it; a sanitizer's
// wrapper around dlopen() would be that caller and has none. So the program
// asks for its own search list (its run path, $ORIGIN expanded, then the
// system's) and opens the module by its full name.
void* OpenModule(const char* file)
{
    void* self = dlopen(nullptr, RTLD_LAZY);
    Dl_serinfo size;
    if (self && dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0) {
        std::unique_ptr<Dl_serinfo, decltype(&std::free)> info(
            static_cast<Dl_serinfo*>(std::malloc(size.dls_size)), &std::free);
        if (info && dlinfo(self, RTLD_DI_SERINFOSIZE, info.get()) == 0 &&
            dlinfo(self, RTLD_DI_SERINFO, info.get()) == 0)
            for (unsigned k = 0; k < info->dls_cnt; ++k) {
                const std::string path = std::string(info->dls_serpath[k].dls_name) + '/' + file;
                if (void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL))
                    return handle;
            }
    }
    return dlopen(file, RTLD_LAZY | RTLD_LOCAL);
}

}  // namespace

int RunInModule(CommandModule module, const char* entry, int argc, char** argv)
{
    // Found through the program's run path: lib/huelet/ beside bin/ once
    // installed, the build folder before. The module stays loaded until the
    // process ends.
    void* handle = OpenModule(FileName(module));
    if (!handle) {
        std::fprintf(stderr, "huelet: cannot load %s: %s\n", FileName(module), dlerror());
        return 127;
    }
    using Entry = int (*)(int, char**);
    auto run = reinterpret_cast<Entry>(dlsym(handle, entry));
    if (!run) {
        std::fprintf(stderr, "huelet: %s lacks %s\n", FileName(module), entry);
        return 127;
    }
    return run(argc, argv);
}
