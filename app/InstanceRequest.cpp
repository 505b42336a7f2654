/*
 * Anything but an exact show line or a well-formed image header parses as Kind::Bad.
 */
#include "app/InstanceRequest.h"

namespace {

constexpr QByteArrayView kShowRequest = "show\n";
constexpr QByteArrayView kImageRequest = "image ";

}  // namespace

InstanceRequest ParseInstanceRequest(const QByteArray& line, qint64 maxImageBytes)
{
    if (line == kShowRequest)
        return {InstanceRequest::Kind::Show, 0};
    if (!line.startsWith(kImageRequest))
        return {};
    bool ok = false;
    // E.g. "image 2048\n" trims to "2048" and yields 2048 if within maxImageBytes; "image -5\n" or
    // "image x\n" is Bad.
    const qint64 bytes = line.mid(kImageRequest.size()).trimmed().toLongLong(&ok);
    if (!ok || bytes <= 0 || bytes > maxImageBytes)
        return {};
    return {InstanceRequest::Kind::Image, bytes};
}
