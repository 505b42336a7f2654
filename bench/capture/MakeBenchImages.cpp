// Writes the benchmark pictures as PNG files for the tool comparison script.
#include "SyntheticImages.h"

#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    // Exactly one argument, the target folder, is expected. Any other count prints the usage and
    // exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_bench_images FOLDER\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // The && chain stops at the first save that fails, so the later files are not written.
    const bool ok =
        ScreenshotLikeImage(1920, 1080).save(dir.filePath(QStringLiteral("screenshot.png"))) &&
        PhotoLikeImage(3840, 2160).save(dir.filePath(QStringLiteral("photo.png"))) &&
        ScreenshotLikeImage(3840, 2160).save(dir.filePath(QStringLiteral("screenshot4k.png")));
    if (!ok)
        std::fprintf(stderr, "make_bench_images: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
