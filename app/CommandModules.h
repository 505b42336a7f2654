#pragma once

// The parts of the program the `huelet` front loads only when a command needs
// them, so that `huelet code` starts without Qt and `huelet save` without Qt
// Widgets or X11. Each is a private library installed beside the program
// (lib/huelet/) and found through the program's run path.
enum class CommandModule { Desktop, Image, History, Grab, Jpeg };

// Runs `entry` (an `int (int, char**)` the module exports) with argc/argv;
// if the module cannot be loaded, says why and answers 127.
int RunInModule(CommandModule module, const char* entry, int argc, char** argv);

// The entry points, exported by the modules with C linkage.
#define HUELET_MODULE_ENTRY extern "C" __attribute__((visibility("default"))) int
inline constexpr const char* kRunGuiEntry = "HueletRunGui";
inline constexpr const char* kRunPickEntry = "HueletRunPick";
inline constexpr const char* kRunCaptureEntry = "HueletRunCapture";
inline constexpr const char* kRunDeskIconsEntry = "HueletRunDeskIcons";
inline constexpr const char* kRunSaveEntry = "HueletRunSave";
inline constexpr const char* kRunQuantizeEntry = "HueletRunQuantize";
inline constexpr const char* kRunHistoryEntry = "HueletRunHistory";
// `capture full -o` on plain X11, without Qt; answers kCaptureElsewhere for
// anything it leaves to the desktop module's `capture`.
inline constexpr const char* kRunQuickCaptureEntry = "HueletRunQuickCapture";
inline constexpr int kCaptureElsewhere = -1;
// `save` of a raw PPM file to JPEG, with libjpeg alone; answers
// kSaveElsewhere for any other save, which the image module's `save` runs.
inline constexpr const char* kRunQuickSaveEntry = "HueletRunQuickSave";
inline constexpr int kSaveElsewhere = -1;
