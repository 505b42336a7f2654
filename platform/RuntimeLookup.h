#pragma once

// A function looked up at run time, for features that are skipped silently
// where the system lacks them. `library` null searches what the process has
// loaded already. Null when the library or the symbol is missing. A library
// opened here stays loaded for the life of the process.
void* LookupSymbol(const char* library, const char* name);

template <class Function>
Function LookupFunction(const char* library, const char* name)
{
    return reinterpret_cast<Function>(LookupSymbol(library, name));
}
