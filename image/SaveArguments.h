#pragma once
// The arguments of `huelet save`, read the same way wherever it runs.
#include "image/InputImage.h"
#include "image/SaveOptions.h"
#include "image/WriteResult.h"

#include <cstdint>

struct SaveArguments {
    SaveOptions save;
    std::int64_t maxPixels = kDefaultMaxPixels;
    const char* input = nullptr;
    const char* output = nullptr;
};

// False when the arguments do not make a save; a bad option's value or an
// unknown option has been named on standard error then.
bool ParseSaveArguments(int argc, char** argv, SaveArguments& arguments);

// Prints the usage on standard error and returns the status of a wrong call.
int SaveUsage();

// The status a finished save ends the command with: 0, or 1 with the reason
// on standard error.
int SaveExitStatus(const WriteResult& result);
