#include "app/CommandModules.h"
#include "app/Commands.h"

#include <dlfcn.h>

#include <thread>

namespace {

// The desktop program's fonts: fontconfig reads its configuration (some
// sixty files) and caches when first asked, which Qt does well into the
// start. A second core reads them meanwhile, while this one loads the
// desktop module and Qt; Qt then finds them read.
void ReadFontConfigurationAside()
{
    std::thread([] {
        void* fontconfig = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_LOCAL);
        if (!fontconfig)
            return;
        using Init = int (*)();
        if (auto init = reinterpret_cast<Init>(dlsym(fontconfig, "FcInit")))
            init();
    }).detach();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        return RunCommandLine(argc, argv);
    ReadFontConfigurationAside();
    return RunInModule(CommandModule::Desktop, kRunGuiEntry, argc, argv);
}
