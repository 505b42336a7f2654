// Draws every picture of the artwork table into a res/ folder:
//   QT_QPA_PLATFORM=offscreen huelet-artgen <res folder>
#include "res/tools/ArtGenerator.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: huelet-artgen <res folder>\n");
        return 2;
    }
    QString error;
    if (!WriteArtwork(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "huelet-artgen: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
