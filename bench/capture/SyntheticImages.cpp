/*
 * Draws two test pictures that come out the same on every run. Each generator seeds its own
 * mt19937 with a fixed number, so a given size always yields the same pixels for the benchmarks
 * and the comparison script. The screenshot is painted with QPainter: a gradient, seven framed
 * windows with title bars, text-like strokes and icons, then a task bar. The photo is computed
 * pixel by pixel from cosine and sine terms plus random grain.
 */
#include "SyntheticImages.h"

#include <QPainter>

#include <cmath>
#include <random>
#include <vector>

QImage ScreenshotLikeImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 rng(1080);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(30, 60, 110));
    sky.setColorAt(1, QColor(90, 140, 190));
    p.fillRect(image.rect(), sky);
    for (int w = 0; w < 7; ++w) {
        // Each frame's corner falls within the first two thirds of the picture, and its size is a
        // third plus up to 300 by 200. A frame may reach past the edge, where QPainter clips it.
        const QRect frame(int(rng() % unsigned(width * 2 / 3)),
                          int(rng() % unsigned(height * 2 / 3)), width / 3 + int(rng() % 300),
                          height / 3 + int(rng() % 200));
        p.fillRect(frame, QColor(240, 240, 240));
        QLinearGradient bar(frame.topLeft(), frame.topRight());
        bar.setColorAt(0, QColor(0, 84, 227));
        bar.setColorAt(1, QColor(61, 149, 255));
        p.fillRect(QRect(frame.left(), frame.top(), frame.width(), 24), bar);
        p.setPen(QColor(20, 20, 20));
        // Rows run every 16 px, starting 36 px below the frame top. Strokes are 4 to 8 px apart,
        // and each one is drawn only when rng() % 5 is not 0, four times in five.
        for (int line = frame.top() + 36; line < frame.bottom() - 10;
             line += 16)  // strokes like text
            for (int x = frame.left() + 8; x < frame.right() - 20; x += 4 + int(rng() % 5))
                if (rng() % 5 != 0)
                    p.drawLine(x, line, x + int(rng() % 3), line - 8 + int(rng() % 9));
        // Twelve 32 px squares sit 40 px apart along the frame's bottom. Their random colours add
        // distinct values to an otherwise few-coloured picture.
        for (int i = 0; i < 12; ++i)  // icons
            p.fillRect(frame.left() + 10 + 40 * i, frame.bottom() - 40, 32, 32,
                       QColor(int(rng() % 256), int(rng() % 256), int(rng() % 256)));
    }
    p.fillRect(0, height - 40, width, 40, QColor(45, 45, 48));  // task bar
    return image;
}

QImage PhotoLikeImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 rng(2160);
    std::uniform_int_distribution<int> grain(-6, 6);
    // The column terms depend only on x, so they are computed once. Each row then adds its own y
    // terms, cy and sy, once.
    std::vector<double> cx(static_cast<std::size_t>(width)), sx(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        cx[std::size_t(x)] = std::cos(x * 0.0031);
        sx[std::size_t(x)] = std::sin(x * 0.0057 + 1.0);
    }
    // The clamp keeps each channel within 0–255 before it goes to qRgb.
    auto clamp = [](double v) { return v < 0 ? 0 : v > 255 ? 255 : int(v); };
    for (int y = 0; y < height; ++y) {
        const double cy = std::cos(y * 0.0043), sy = std::sin(y * 0.0021 + 0.5);
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double a = cx[std::size_t(x)] * cy, b = sx[std::size_t(x)] * sy;
            // Without grain, a = b = 0 gives (128, 110, 90). The grain adds −6 to 6 to each
            // channel, so neighbouring pixels seldom share a colour.
            row[x] = qRgb(clamp(128 + 100 * a + 20 * b + grain(rng)),
                          clamp(110 + 70 * b - 40 * a + grain(rng)),
                          clamp(90 + 60 * (a + b) + grain(rng)));
        }
    }
    return image;
}
