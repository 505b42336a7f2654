#pragma once
#include <QImage>
#include <QString>

// The system clipboard. On X11 this process serves the data to other
// programs for as long as it runs and stays the owner.
void SetClipboardText(const QString& text);
void SetClipboardImage(const QImage& image);
