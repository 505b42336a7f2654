#pragma once
// The arguments of `huelet capture`, read without Qt: the desktop module's
// command and the quick whole-screen route read them alike.
#include "image/SaveOptions.h"

enum class CaptureMode { Full, Region, Window };

struct CaptureArguments {
    CaptureMode mode = CaptureMode::Full;
    const char* output = nullptr;   // "-" is standard output
    const char* monitor = nullptr;  // full: a monitor's name or "all"; null for the primary
    SaveOptions save;               // PNG as quick as screenshot tools write it (PngEffort::Quick)
};

// The arguments after the command's name; false when they are not its usage.
bool ParseCaptureArguments(int argc, char** argv, CaptureArguments& arguments);
