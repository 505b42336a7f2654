#include "app/Commands.h"

#include <cstdio>

int RunGui(int, char**)
{
    std::fprintf(stderr, "huelet: the desktop program is not built yet\n");
    return 1;
}
