#pragma once
// The request line a later start sends the running instance over the
// single-instance channel: "show\n", or "image <bytes>\n" followed by that
// many bytes of PNG. Kept apart from the socket so that it can be fuzzed.
#include <QByteArray>

struct InstanceRequest {
    enum class Kind { Show, Image, Bad };
    Kind kind = Kind::Bad;
    qint64 imageBytes = 0;  // Image: how many bytes of PNG follow
};

// `line` is one line as read, its newline included; an image larger than
// `maxImageBytes` (or of no bytes) is Bad.
InstanceRequest ParseInstanceRequest(const QByteArray& line, qint64 maxImageBytes);
