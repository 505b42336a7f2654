/*
 * Finds a symbol by name among what the process has loaded, or in a library opened here.
 */
#include "platform/RuntimeLookup.h"

#include <dlfcn.h>

void* LookupSymbol(const char* library, const char* name)
{
    if (!name)
        return nullptr;
    if (!library)
        return dlsym(RTLD_DEFAULT, name);
    void* handle = dlopen(library, RTLD_LAZY | RTLD_LOCAL);
    return handle ? dlsym(handle, name) : nullptr;
}
