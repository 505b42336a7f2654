// The single-instance channel as the running instance reads it: a request
// line, then for "image <bytes>" that many bytes of PNG, decoded as the
// listener does. A request is never taken for more than its line says, an
// image never larger than the bound, and a picture that decodes has pixels.
#include "app/InstanceRequest.h"

#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

constexpr qint64 kMaxRequestBytes = 64;
constexpr qint64 kMaxImageBytes = qint64(256) * 1024 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    // What readLine(kMaxRequestBytes + 1) hands over: up to the newline or the bound.
    const qsizetype newline = bytes.indexOf('\n');
    const qsizetype lineLength =
        std::min<qsizetype>(newline < 0 ? bytes.size() : newline + 1, kMaxRequestBytes);
    const QByteArray line = bytes.left(lineLength);
    const InstanceRequest request = ParseInstanceRequest(line, kMaxImageBytes);
    switch (request.kind) {
    case InstanceRequest::Kind::Show:
        if (line != "show\n")
            __builtin_trap();
        break;
    case InstanceRequest::Kind::Image: {
        if (!line.startsWith("image ") || request.imageBytes <= 0 ||
            request.imageBytes > kMaxImageBytes)
            __builtin_trap();
        const QByteArray rest = bytes.mid(lineLength);
        if (rest.size() < request.imageBytes)
            break;  // the listener waits for the rest
        const QImage image = QImage::fromData(rest.left(request.imageBytes), "PNG");
        if (!image.isNull() &&
            (image.width() <= 0 || image.height() <= 0 || image.constBits() == nullptr))
            __builtin_trap();
        break;
    }
    case InstanceRequest::Kind::Bad:
        if (request.imageBytes != 0)
            __builtin_trap();
        break;
    }
    return 0;
}
