#include "app/Commands.h"
#include "app/ToolboxApp.h"

int RunGui(int argc, char** argv)
{
    CToolboxApp app;
    return app.Run(argc, argv);
}
