/*
 * PictureWindow paints a fixed image in a window the window manager bypasses, at a chosen spot.
 * ServerPosition asks the X server through xcb where a window really is.
 */
#include "DisplayTestSupport.h"

#include <QGuiApplication>
#include <QPainter>

#include <xcb/xcb.h>

#include <cstdlib>

PictureWindow::PictureWindow(const QImage& picture, QPoint at)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint), m_picture(picture)
{
    // Qt skips clearing the background; drawImage covers the whole window because the geometry
    // equals the picture size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(QRect(at, picture.size()));
}

void PictureWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

QPoint ServerPosition(const QWidget& window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    // Outside X11 the result is a default QPoint, (0,0), and the same holds when the request
    // fails.
    if (!connection)
        return {};
    // Translating the window's own (0,0) into the first screen's root window gives its top-left in
    // root coordinates.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection,
        xcb_translate_coordinates(connection, static_cast<xcb_window_t>(window.winId()), root, 0,
                                  0),
        nullptr);
    if (!reply)
        return {};
    const QPoint at(reply->dst_x, reply->dst_y);
    // xcb allocates the reply with malloc, and the caller must free it.
    std::free(reply);
    return at;
}
