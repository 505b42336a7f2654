#pragma once
#include <QImage>
#include <QWidget>

#include <functional>

// A frameless window the window manager leaves alone, showing `picture` at an
// exact screen position.
class PictureWindow : public QWidget {
public:
    PictureWindow(const QImage& picture, QPoint at);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage m_picture;
};

// Serves events until `done` holds or `ms` pass; whether it held.
bool WaitUntil(const std::function<bool()>& done, int ms = 3000);
// Serves events for `ms` milliseconds.
void ServeEvents(int ms);
// A picture where every pixel differs from its neighbours.
QImage TestPattern(QSize size);
