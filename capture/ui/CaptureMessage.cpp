/*
 * Sends each capture message either to an installed sink or to a modal QMessageBox; setting an
 * empty sink brings the box back.
 */
#include "capture/ui/CaptureMessage.h"

namespace {
CaptureMessageSink& Sink()
{
    // A function-local static is built on first use, so setting a sink works before any other code
    // runs.
    static CaptureMessageSink sink;
    return sink;
}
}  // namespace

void SetCaptureMessageSink(CaptureMessageSink sink) { Sink() = std::move(sink); }

void ShowCaptureMessage(QWidget* parent, const QString& text, const QString& caption,
                        QMessageBox::Icon icon)
{
    if (Sink()) {
        Sink()(text, caption);
        return;
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}
