#include "app/CommandModules.h"
#include "app/Commands.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace {

// Started with standard input, output or error closed, the program would
// hand that number to the first file or socket it opens (the X connection,
// say) and print its picture or its messages into it: each closed one is
// opened on /dev/null before anything else is.
void OpenClosedStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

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
    OpenClosedStandardStreams();
    if (argc > 1)
        return RunCommandLine(argc, argv);
    ReadFontConfigurationAside();
    return RunInModule(CommandModule::Desktop, kRunGuiEntry, argc, argv);
}
