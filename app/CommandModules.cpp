#include "app/CommandModules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* FileName(CommandModule module)
{
    switch (module) {
    case CommandModule::Desktop: return "libhuelet_desktop.so";
    case CommandModule::Image: return "libhuelet_image.so";
    case CommandModule::History: return "libhuelet_history.so";
    case CommandModule::Grab: return "libhuelet_grab.so";
    case CommandModule::Jpeg: return "libhuelet_jpeg.so";
    }
    return "";
}

#ifndef HUELET_BIN_TO_LIB
#define HUELET_BIN_TO_LIB "../lib/huelet"
#endif

// The folder the program runs from, with its trailing slash; empty if unknown.
std::string ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string program(path, static_cast<std::size_t>(length));
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
}

// By full name, never through a search: beside the program (the build tree),
// then in its library folder (installed); by bare name only where the
// program's folder cannot be told.
void* OpenModule(const char* file)
{
    const std::string folder = ProgramFolder();
    if (folder.empty())
        return dlopen(file, RTLD_LAZY | RTLD_LOCAL);
    for (const std::string& place : {folder, folder + HUELET_BIN_TO_LIB "/"}) {
        const std::string path = place + file;
        if (access(path.c_str(), F_OK) == 0)
            return dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    }
    return dlopen((folder + HUELET_BIN_TO_LIB "/" + file).c_str(), RTLD_LAZY | RTLD_LOCAL);
}

}  // namespace

int RunInModule(CommandModule module, const char* entry, int argc, char** argv)
{
    // The module stays loaded until the process ends.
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
