/*
 * Both commands print that they are unavailable to standard error and return status 2.
 */
#include "app/Commands.h"

#include <cstdio>

int RunSaveCommand(int, char**)
{
    std::fprintf(stderr, "huelet save: not available in this build\n");
    return 2;
}

int RunQuantizeCommand(int, char**)
{
    std::fprintf(stderr, "huelet quantize: not available in this build\n");
    return 2;
}
