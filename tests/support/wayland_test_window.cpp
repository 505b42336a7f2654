// A window of known content for the Wayland tests: 400 x 300, app id
// "huelet-test-window", every pixel painted from its own coordinates
// (red 255 - x % 256, green 255 - y % 256, blue 128), so that a copy of it
// shows where it came from. With `--wallpaper FILE` it shows that picture
// full screen instead, pixel for pixel (a desktop without a wallpaper of
// its own: KWin alone); there SIGUSR1 turns it all #2050A0 and back, a
// change of the screen under a live view. Prints "ready" once drawn; ends
// on SIGTERM.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <cstdio>

#include <unistd.h>

namespace {

int g_signalled[2] = {-1, -1};

void OnUser1(int)
{
    const char byte = 1;
    (void)!write(g_signalled[1], &byte, 1);
}

class PatternWindow : public QWidget {
public:
    PatternWindow() : m_pattern(400, 300, QImage::Format_RGB32)
    {
        for (int y = 0; y < m_pattern.height(); ++y)
            for (int x = 0; x < m_pattern.width(); ++x)
                m_pattern.setPixel(x, y, qRgb(255 - x % 256, 255 - y % 256, 128));
        setFixedSize(m_pattern.size());
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    explicit PatternWindow(const QImage& wallpaper) : m_pattern(wallpaper), m_full(true)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        if (pipe(g_signalled) != 0)
            return;
        auto* notifier = new QSocketNotifier(g_signalled[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            char byte;
            (void)!read(g_signalled[0], &byte, 1);
            m_solid = !m_solid;
            update();
        });
        std::signal(SIGUSR1, OnUser1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (m_solid)
            painter.fillRect(rect(), QColor(0x20, 0x50, 0xA0));
        else if (m_full)
            painter.drawImage(rect(), m_pattern, QRect(QPoint(0, 0), size() * devicePixelRatio()));
        else
            painter.drawImage(0, 0, m_pattern);
        if (!m_told) {
            m_told = true;
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }

private:
    QImage m_pattern;
    bool m_full = false;
    bool m_solid = false;
    bool m_told = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("huelet-test-window"));
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--wallpaper")) {
        PatternWindow wallpaper{
            QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32)};
        wallpaper.setWindowTitle(QStringLiteral("wallpaper"));
        wallpaper.setWindowFlags(Qt::FramelessWindowHint);
        wallpaper.showFullScreen();
        return app.exec();
    }
    PatternWindow window;
    window.setWindowTitle(QStringLiteral("pattern"));
    window.show();
    return app.exec();
}
