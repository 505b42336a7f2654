#pragma once
// Painting straight onto a widget's own X11 window, past the top-level
// window's backing store: a captured 4K picture held once in the program
// instead of once as the picture and again, as large, in the backing store.
// Such a widget sets Qt::WA_NativeWindow and Qt::WA_PaintOnScreen and
// returns no paint engine; Qt then sends it paint events for its exposed
// parts, which it answers with these calls, in the window's device pixels.
#include <QImage>
#include <QRect>
#include <QWidget>

// True where the widgets run on X11 (elsewhere paint the usual way).
bool DirectPaintAvailable();
// `source` of `image` (Format_RGB32, or ARGB32 shown as opaque) put at
// `target` of the widget's window; false when the window cannot take it
// (another depth than 24 bits), and the caller paints the usual way.
bool DirectPaintImage(QWidget* widget, const QImage& image, const QRect& source, QPoint target);
// `rect` of the widget's window filled with `color`.
void DirectPaintFill(QWidget* widget, const QRect& rect, QRgb color);
