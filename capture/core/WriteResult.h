#pragma once
// What a file writer reports: success, or why nothing was written.
#include <QString>

struct WriteResult {
    bool ok = true;
    QString reason;

    static WriteResult Success() { return {}; }
    static WriteResult Failure(const QString& why) { return {false, why}; }
    explicit operator bool() const { return ok; }
};
