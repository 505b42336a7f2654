#pragma once
#include <QMessageBox>
#include <QString>

#include <functional>

// The message boxes of the capture windows, with the program's fixed texts
// and captions. A sink installed by tests (or by a script command) takes the
// message instead of a modal box.
using CaptureMessageSink = std::function<void(const QString& text, const QString& caption)>;
void SetCaptureMessageSink(CaptureMessageSink sink);
void ShowCaptureMessage(QWidget* parent, const QString& text, const QString& caption,
                        QMessageBox::Icon icon);
