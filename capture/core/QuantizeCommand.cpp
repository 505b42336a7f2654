// `huelet quantize`: the palette the GIF path would choose for a picture.
#include "capture/core/QuantizeCommand.h"
#include "capture/core/ColorQuantizer.h"
#include "capture/core/InputImage.h"
#include "capture/core/PackedDib.h"

#include <QFile>

#include <array>
#include <cstdio>
#include <string>

namespace {

// A BMP file's DIB as stored (after its file header); any other picture as
// the 24-bit DIB of its pixels. Empty with a reason when unreadable.
QByteArray LoadPackedDib(const QString& path, QString* reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = QStringLiteral("cannot read '%1': %2").arg(path, file.errorString());
        return {};
    }
    const QByteArray bytes = file.readAll();
    // A file that starts with "BM" and is at least a file header long counts as a BMP: only the
    // file header is dropped, and the DIB reaches the quantizer as stored. Any shorter file goes
    // to the decoder.
    if (bytes.size() >= qsizetype(kFileHeaderSize) && bytes.startsWith("BM"))
        return bytes.mid(kFileHeaderSize);
    const QImage image = DecodeInputImage(bytes, path, reason);
    if (image.isNull())
        return {};
    // An empty packed DIB is reported as the picture being too large.
    QByteArray dib = MakePackedDib(image.convertToFormat(QImage::Format_RGB32));
    if (dib.isEmpty())
        *reason = QStringLiteral("'%1' is too large").arg(path);
    return dib;
}

}  // namespace

int RunQuantizeCommand(int argc, char** argv)
{
    if (argc != 1) {
        std::fprintf(stderr, "usage: huelet quantize INPUT\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[0]);
    QString reason;
    const QByteArray dib = LoadPackedDib(path, &reason);
    if (dib.isEmpty()) {
        std::fprintf(stderr, "huelet quantize: %s\n", qPrintable(reason));
        return 1;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(dib.constData());
    std::string why;
    // The layout is checked first, so a damaged header is reported with the argument as typed
    // instead of reaching ProcessImage.
    if (!ReadDibLayout(data, std::size_t(dib.size()), &why)) {
        std::fprintf(stderr, "huelet quantize: '%s': %s\n", argv[0], why.c_str());
        return 1;
    }
    CColorQuantizer quantizer(256, 7);
    if (!quantizer.ProcessImage(data, std::size_t(dib.size()))) {
        // A refusal goes to standard output, not stderr, and exits 1.
        std::printf("refused\n");
        return 1;
    }
    std::array<RgbQuad, 256> palette{};
    quantizer.SetColorTable(palette.data());
    std::printf("leaves %u\n", quantizer.GetLeafCount());
    // One line per leaf, at most the 256 palette entries even if the leaf count is larger.
    for (std::uint32_t i = 0; i < quantizer.GetLeafCount() && i < palette.size(); ++i)
        std::printf("%u %d %d %d %d\n", i, palette[i].red, palette[i].green, palette[i].blue, palette[i].reserved);
    return 0;
}
