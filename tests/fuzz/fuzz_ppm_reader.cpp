// The raw PPM reader, its header as the first bytes and the pixels from a
// device, with a small pixel limit so that claimed sizes cost nothing.
#include "image/PpmFile.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer rest(&bytes);
    rest.open(QIODevice::ReadOnly);
    const QByteArray head = rest.read(256);
    QString reason;
    const std::optional<QImage> image = ReadRawPpm(head, rest, &reason, 1 << 16);
    if (image && image->isNull() && reason.isEmpty())
        __builtin_trap();  // a refusal without a reason
    if (image && !image->isNull() && qint64(image->width()) * image->height() > (1 << 16))
        __builtin_trap();  // past the limit
    return 0;
}
