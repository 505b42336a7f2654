#pragma once
// What the program and the desktop hook library agree on. The numbers are
// those of the window messages they stand for; on X11 each message travels as
// a client message of type kDeskHookMessageAtom whose longs are
// {message, wParam, lParam} followed by a seal (platform/DeskHookSeal.h), and
// WM_COPYDATA's block travels in the property kDeskHookCopyDataAtom of the
// receiving window, set before the message. The window's title stays for
// the protocol's sake; nothing looks the window up by it.
#include <cstdint>

inline constexpr std::uint32_t WM_DESKHOOK_READY = 0x05F4;  // WM_USER + 500
inline constexpr std::uint32_t WM_DESKHOOK_DONE = 0x05F5;   // WM_USER + 501
inline constexpr std::uint32_t WM_COPYDATA = 0x004A;
inline constexpr std::uint32_t WM_APP = 0x8000;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;

inline constexpr std::uint16_t DESKHOOK_SAVE = 0xFF00;
inline constexpr std::uint16_t DESKHOOK_RESTORE = 0xEE00;
inline constexpr std::uint32_t kSnapshotPathCopyData = 1000;  // dwData of the path
// cbData of the path: the whole buffer, zero-terminated inside (the snapshot
// file's path buffer is the same size).
inline constexpr std::uint32_t kCopyDataPathSize = 260;

inline constexpr char kHookWindowTitle[] = "HueletDIPS 0x12345";
inline constexpr char kDeskHookMessageAtom[] = "_HUELET_DESKHOOK_MESSAGE";
inline constexpr char kDeskHookCopyDataAtom[] = "_HUELET_DESKHOOK_COPYDATA";
// A line for the user, set on the notify window before WM_DESKHOOK_DONE.
inline constexpr char kDeskHookNoteAtom[] = "_HUELET_DESKHOOK_NOTE";

// lParam of WM_DESKHOOK_DONE: how the command went.
enum DeskHookResult : long {
    kDeskHookOk = 0,
    kDeskHookNoDesktop = 1,  // no supported desktop manager: nothing written
    kDeskHookFailed = 2,     // the note says why
};

// The hook library's only dwData: the 260-byte path block (dwData, cbData,
// then the bytes) as it travels in kDeskHookCopyDataAtom, little-endian.
inline constexpr std::uint32_t kCopyDataHeaderSize = 8;
