/*
 * Runs the desktop program; ToolboxApp's Run result is the exit status.
 */
#include "app/Commands.h"
#include "app/ToolboxApp.h"

int RunGui(int argc, char** argv)
{
    ToolboxApp app;
    return app.Run(argc, argv);
}
