#pragma once
// The desktop hook library's three entry points, with the library loaded the
// first time one is called: it brings GIO and a dozen shared objects behind
// it, which every start of the program would otherwise wait for, snapshot or
// not. Until it can be loaded, InitDeskHook and InstallHook say false and
// UnInstallHook does nothing (the reason goes to standard error once).
namespace DeskHookLibrary {

bool InitDeskHook(unsigned long notifyWindow, unsigned long desktopWindow);
bool InstallHook(unsigned long ownerPid);
void UnInstallHook();

}  // namespace DeskHookLibrary
