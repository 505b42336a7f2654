// The desktop program and `huelet pick`: everything that needs Qt Widgets and
// X11, loaded by the `huelet` front only for them.
#include "app/CommandModules.h"
#include "app/Commands.h"
#include "color/ui/PickCommand.h"

HUELET_MODULE_ENTRY HueletRunGui(int argc, char** argv)
{
    return RunGui(argc, argv);
}

HUELET_MODULE_ENTRY HueletRunPick(int argc, char** argv)
{
    return RunPickCommand(argc, argv);
}
