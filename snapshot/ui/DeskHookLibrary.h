#pragma once
// The desktop hook library's entry points, with the library loaded the
// first time one is called: it brings GIO and a dozen shared objects behind
// it, which every start of the program would otherwise wait for, snapshot or
// not. Until it can be loaded, InitDeskHook, InstallHook and
// TakeDeskHookChannel say false and
// UnInstallHook does nothing (the reason goes to standard error once).
namespace DeskHookLibrary {

bool InitDeskHook(unsigned long notifyWindow, unsigned long desktopWindow);
bool InstallHook(unsigned long ownerPid);
bool TakeDeskHookChannel(unsigned long* hookWindow, unsigned char* key, unsigned int keySize);
void UnInstallHook();

}  // namespace DeskHookLibrary
