#include "app/Commands.h"

#include <cstdio>

int RunPickCommand(int, char**)
{
    std::fprintf(stderr, "huelet pick: not available in this build\n");
    return 2;
}
