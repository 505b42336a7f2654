// `huelet history`: the colour history in the settings file (QtCore for the
// settings file's place and format; nothing of QtGui), loaded by the
// `huelet` front only for it.
#include "app/CommandModules.h"
#include "color/core/HistoryCommand.h"

HUELET_MODULE_ENTRY HueletRunHistory(int argc, char** argv)
{
    return RunHistoryCommand(argc, argv);
}
