#pragma once
// What a file writer reports: success, or why nothing was written.
#include <string>

struct WriteResult {
    bool ok = true;
    std::string reason;

    static WriteResult Success() { return {}; }
    static WriteResult Failure(std::string why) { return {false, std::move(why)}; }
    // The one wording of a file that could not be written, with what went wrong.
    static WriteResult CannotWrite(const std::string& path, const std::string& why)
    {
        return Failure("cannot write '" + path + "': " + why);
    }
    explicit operator bool() const { return ok; }
};
