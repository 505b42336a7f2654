// Windows bitmap font files (.fon/.fnt) as a user's folder may hold them:
// opened through FreeType's FNT driver and drawn at every size they hold.
#include "fonts/core/BitmapFontFace.h"

#include <QFile>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString path = QStringLiteral("/tmp/fuzz_bitmap_font.%1.fon").arg(getpid());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    if (const auto face = BitmapFontFace::Open(path)) {
        BitmapFontFace::Style style;
        style.bold = size % 2 != 0;
        style.italic = size % 3 == 0;
        style.underline = true;
        for (int height : face->StrikeHeights())
            face->RenderText(QStringLiteral("Quorvane\r\nAbc \u00e9\u20ac"), height, style);
        face->RenderText(QStringLiteral("x"), 0, style);
        // The largest size the font panel asks for (100 pt), scaled past the
        // largest strike, and wrapped as the preview wraps it.
        face->RenderText(QStringLiteral("Ab"), 133, style);
        QImage preview(64, 48, QImage::Format_ARGB32_Premultiplied);
        face->DrawText(preview, QPoint(3, 3), QStringLiteral("one two threefourfive\nsix"), 133,
                       style, 58);
    }
    return 0;
}
