#pragma once
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QSet>
#include <QWidget>
#include <QWindow>

// Counts the key presses that reach `window` (each comes to its native
// window once, before it goes to a widget): a test of what keys do first
// proves they came to the window they were meant for. A key counts once
// until it is released: on a loaded machine xdotool's release can come
// after the server's repeat delay, and the repeats it makes meanwhile are
// no new presses.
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
        if (watched != m_window.windowHandle())
            return false;
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const quint32 code = key->nativeScanCode();
        if (event->type() == QEvent::KeyRelease) {
            m_down.remove(code);
            m_releasedAt.insert(code, key->timestamp());
            return false;
        }
        // The server's repeats come as a release and a press of one moment
        // (or as presses alone); Qt marks them only when it sees both at once.
        const bool repeat = key->isAutoRepeat() || m_down.contains(code) ||
                            m_releasedAt.value(code, 0) == key->timestamp();
        if (!repeat)
            ++m_count;
        m_down.insert(code);
        return false;
    }

private:
    QWidget& m_window;
    QSet<quint32> m_down;                  // native codes of the keys held now
    QHash<quint32, quint64> m_releasedAt;  // the server's time of each key's last release
    int m_count = 0;
};
