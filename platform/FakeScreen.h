#pragma once
#include "platform/ScreenAccess.h"

// An in-memory screen: tests paint into picture() and read back what the
// program drew or grabbed, pixel by pixel.
class FakeScreen : public ScreenAccess {
public:
    explicit FakeScreen(QSize size, QRgb fill = 0xFF000000u);

    QImage& picture() { return m_picture; }
    int grabCount() const { return m_grabs; }
    int pixelCount() const { return m_pixels; }

    // The monitors it reports; by default one covering the whole picture.
    // Set before the screen is installed: the layout is kept per screen.
    void SetMonitors(std::vector<MonitorInfo> monitors) { m_monitors = std::move(monitors); }

    QSize Size() override;
    std::vector<MonitorInfo> Monitors() override;
    Color Pixel(int x, int y) override;
    QImage Grab(const QRect& rect) override;
    void InvertOutline(const QRect& rect, int width) override;
    void Flush() override {}

private:
    QImage m_picture;
    int m_grabs = 0;
    int m_pixels = 0;
    std::vector<MonitorInfo> m_monitors;
};
