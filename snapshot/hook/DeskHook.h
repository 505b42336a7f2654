#pragma once
// The desktop hook library (libhuelet-deskhook.so). The program names the
// window it wants to hear from and the desktop window, then installs the
// hook for the process owning that desktop. The library then runs a helper
// thread of its own with a hidden window titled "HueletDIPS 0x12345" that
// takes the path and the command (see platform/DeskHookProtocol.h), so
// the program never waits on a desktop manager. The program is handed that
// window and the key its messages are sealed with inside the process
// (TakeDeskHookChannel): it never looks the window up by its title, which
// any X client may wear.
#define HUELET_DESKHOOK_API __attribute__((visibility("default")))

extern "C" {

// Where WM_DESKHOOK_READY and WM_DESKHOOK_DONE go (an X11 window id), and the
// desktop window whose icons are saved or moved. Always true.
HUELET_DESKHOOK_API bool InitDeskHook(unsigned long notifyWindow, unsigned long desktopWindow);
// Starts the helper for the desktop owned by process `ownerPid`. False when
// that process runs no desktop this library knows, when a display cannot be
// reached, or while a previous helper is still at work.
HUELET_DESKHOOK_API bool InstallHook(unsigned long ownerPid);
// The window and the 16-byte key of the helper the last successful
// InstallHook started, handed out once; false when there is none to take.
HUELET_DESKHOOK_API bool TakeDeskHookChannel(unsigned long* hookWindow, unsigned char* key,
                                             unsigned int keySize);
// Lets go of the helper. A command already handed over is finished; a helper
// that was never given one gives up by itself after 10 seconds.
HUELET_DESKHOOK_API void UnInstallHook();
}
