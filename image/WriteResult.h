#pragma once
// What a file writer reports: success, or why nothing was written.
#include <QString>

struct WriteResult {
    bool ok = true;
    QString reason;

    static WriteResult Success() { return {}; }
    static WriteResult Failure(const QString& why) { return {false, why}; }
    // The one wording of a file that could not be written, with what went wrong.
    static WriteResult CannotWrite(const QString& path, const QString& why)
    {
        return Failure(QStringLiteral("cannot write '%1': %2").arg(path, why));
    }
    explicit operator bool() const { return ok; }
};
