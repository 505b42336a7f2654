// `huelet save` and `huelet quantize`: image readers and writers (libjpeg,
// libspng, giflib; no Qt), loaded by the `huelet` front only for them.
#include "app/CommandModules.h"
#include "image/QuantizeCommand.h"
#include "image/SaveCommand.h"

HUELET_MODULE_ENTRY HueletRunSave(int argc, char** argv) { return RunSaveCommand(argc, argv); }

HUELET_MODULE_ENTRY HueletRunQuantize(int argc, char** argv)
{
    return RunQuantizeCommand(argc, argv);
}
