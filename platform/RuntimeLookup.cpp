#include "platform/RuntimeLookup.h"

#include <dlfcn.h>

void* LookupSymbol(const char* library, const char* name)
{
    if (!name)
        return nullptr;
    void* handle = library ? dlopen(library, RTLD_LAZY | RTLD_LOCAL) : RTLD_DEFAULT;
    if (!handle)
        return nullptr;
    return dlsym(handle, name);
}
