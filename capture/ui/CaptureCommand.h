#pragma once
#include <functional>

class QImage;

// Its usage line after "huelet ", for --help and for a wrong call.
inline constexpr char kCaptureCommandUsage[] =
    "capture full [--monitor NAME|all]|region|window [-o FILE|-] [--quality N] [--progressive]";

// `huelet capture` as kCaptureCommandUsage writes it: gets the arguments
// after its own name and returns the exit status (0 done, 1 cancelled or
// failed, 2 bad usage). Without -o the picture goes to `openElsewhere` (the
// running program), whose status is returned.
using CaptureHandOver = std::function<int(const QImage& image)>;
int RunCaptureCommand(int argc, char** argv, const CaptureHandOver& openElsewhere);
