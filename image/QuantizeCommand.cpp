// `huelet quantize`: the palette the GIF path would choose for a picture.
#include "image/QuantizeCommand.h"
#include "image/ColorQuantizer.h"
#include "image/InputImage.h"
#include "image/PackedDib.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// A BMP file's DIB as stored (after its file header); any other picture as
// the 24-bit DIB of its pixels. nullopt with a reason when unreadable.
std::optional<QByteArray> LoadPackedDib(const QString& path, QString* reason)
{
    const std::optional<QByteArray> bytes = ReadInputBytes(path, MaxInputBytes(kDefaultMaxPixels), reason);
    if (!bytes)
        return std::nullopt;
    if (bytes->startsWith("BM"))
        return bytes->mid(kFileHeaderSize);
    const QImage image = DecodeInputImage(*bytes, path, reason);
    if (image.isNull())
        return std::nullopt;
    QByteArray dib = MakePackedDib(image.convertToFormat(QImage::Format_RGB32));
    if (dib.isEmpty()) {
        *reason = QStringLiteral("'%1' is too large").arg(path);
        return std::nullopt;
    }
    return dib;
}

// Why the quantizer turns a readable DIB down.
std::string Refusal(const DibLayout& layout)
{
    if (layout.compression != 0)
        return "compressed pictures are not supported";
    return std::to_string(layout.bitCount) + "-bit pictures are not supported";
}

}  // namespace

int RunQuantizeCommand(int argc, char** argv)
{
    if (argc != 1) {
        std::fprintf(stderr, "usage: huelet %s\n", kQuantizeCommandUsage);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[0]);
    QString reason;
    const std::optional<QByteArray> dib = LoadPackedDib(path, &reason);
    if (!dib) {
        std::fprintf(stderr, "huelet quantize: %s\n", qPrintable(reason));
        return 1;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(dib->constData());
    std::string why;
    const std::optional<DibLayout> layout = ReadDibLayout(data, std::size_t(dib->size()), &why);
    if (!layout) {
        std::fprintf(stderr, "huelet quantize: '%s': %s\n", argv[0], why.c_str());
        return 1;
    }
    CColorQuantizer quantizer(256, 7);
    if (!quantizer.ProcessImage(data, std::size_t(dib->size()))) {
        std::fprintf(stderr, "huelet quantize: '%s': %s\n", argv[0], Refusal(*layout).c_str());
        return 1;
    }
    std::array<RgbQuad, 256> palette{};
    quantizer.SetColorTable(palette.data());
    std::printf("leaves %u\n", quantizer.GetLeafCount());
    for (std::uint32_t i = 0; i < quantizer.GetLeafCount() && i < palette.size(); ++i)
        std::printf("%u %d %d %d %d\n", i, palette[i].red, palette[i].green, palette[i].blue, palette[i].reserved);
    return 0;
}
