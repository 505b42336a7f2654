// Every decoder behind `huelet save` (BMP, PNG, JPEG, GIF, PBM/PGM/PPM) as
// the command reaches them: header check, size limit, then Qt's reader.
#include "image/InputImage.h"
#include "image/PictureHeader.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {
constexpr std::int64_t kMaxPixels = std::int64_t(1) << 20;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QString reason;
    const QImage image = DecodeInputImage(bytes, QStringLiteral("fuzz"), &reason, kMaxPixels);
    if (image.isNull() && reason.isEmpty())
        __builtin_trap();  // a refusal without a reason
    if (!image.isNull() && qint64(image.width()) * image.height() > kMaxPixels)
        __builtin_trap();  // past the limit
    return 0;
}
