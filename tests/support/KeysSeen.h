#pragma once
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

// Counts the key presses that reach `window` (each comes to its native
// window once, before it goes to a widget): a test of what keys do first
// proves they came to the window they were meant for.
class KeysSeen : public QObject {
public:
    explicit KeysSeen(QWidget& window) : m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~KeysSeen() override { QCoreApplication::instance()->removeEventFilter(this); }

    int Count() const { return m_count; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched == m_window.windowHandle())
            ++m_count;
        return false;
    }

private:
    QWidget& m_window;
    int m_count = 0;
};
