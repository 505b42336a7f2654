#include "app/CommandModules.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

const char* FileName(CommandModule module)
{
    switch (module) {
    case CommandModule::Desktop: return "libhuelet_desktop.so";
    case CommandModule::Image: return "libhuelet_image.so";
    }
    return "";
}

}  // namespace

int RunInModule(CommandModule module, const char* entry, int argc, char** argv)
{
    // Found through the program's run path: lib/huelet/ beside bin/ once
    // installed, the build folder before. The module stays loaded until the
    // process ends.
    void* handle = dlopen(FileName(module), RTLD_LAZY | RTLD_LOCAL);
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
