/*
 * Puts text or an image on the system clipboard by handing it freshly made QMimeData. Qt's
 * clipboard takes ownership when one exists; otherwise the data is deleted here.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
void Publish(QMimeData* data)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setMimeData(data, QClipboard::Clipboard);
    else
        delete data;
}
}  // namespace

void SetClipboardText(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    Publish(data);
}

void SetClipboardImage(const QImage& image)
{
    // A null image leaves the clipboard as it was.
    if (image.isNull())
        return;
    auto* data = new QMimeData;
    data->setImageData(image);
    Publish(data);
}
