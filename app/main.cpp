#include "app/CommandModules.h"
#include "app/Commands.h"

int main(int argc, char** argv)
{
    if (argc > 1)
        return RunCommandLine(argc, argv);
    return RunInModule(CommandModule::Desktop, kRunGuiEntry, argc, argv);
}
