/*
 * Keeps the last 60 input lines this process saw, both raw X key, focus and mapping events and the
 * key, focus and activation events Qt delivers, each stamped with seconds and milliseconds. As a
 * gtest listener it prints and clears them under a failed check, and at each test start asks the X
 * server which keys are held down. The filters only record and never consume anything.
 */
#pragma once
#include <QAbstractNativeEventFilter>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <deque>

// The last keys and focus changes this process saw, from the X server and
// as Qt handed them on, printed under a failed check: when a key a test sent
// is missing, the trace tells whether it came at all and where it went.
class InputTrace : public QObject,
                   public QAbstractNativeEventFilter,
                   public testing::EmptyTestEventListener {
public:
    InputTrace()
    {
        // The native filter sees xcb events before Qt translates them, and the application-wide
        // filter sees the events every object gets afterwards, so the trace shows both ends.
        qGuiApp->installNativeEventFilter(this);
        qGuiApp->installEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // Masking with 0x7f drops the bit the server sets on events sent by another client, so
        // synthetic key events from a tool are recorded too.
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE: {
            const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
            // key->detail is the hardware key code and key->event the window it went to, printed
            // in hex.
            Add(QStringLiteral("x %1 code %2 window 0x%3 time %4 state %5")
                    .arg((event->response_type & 0x7f) == XCB_KEY_PRESS ? "press" : "release")
                    .arg(key->detail)
                    .arg(key->event, 0, 16)
                    .arg(key->time)
                    .arg(key->state));
            break;
        }
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT: {
            const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
            Add(QStringLiteral("x focus %1 window 0x%2 detail %3 mode %4")
                    .arg((event->response_type & 0x7f) == XCB_FOCUS_IN ? "in" : "out")
                    .arg(focus->event, 0, 16)
                    .arg(focus->detail)
                    .arg(focus->mode));
            break;
        }
        case XCB_MAPPING_NOTIFY: Add(QStringLiteral("x mapping notify")); break;
        default: break;
        }
        // Returning false lets Qt handle the event as usual.
        return false;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key = static_cast<const QKeyEvent*>(event);
            Add(QStringLiteral("qt %1 key 0x%2 repeat %3 to %4")
                    .arg(event->type() == QEvent::KeyPress ? "press" : "release")
                    .arg(key->key(), 0, 16)
                    .arg(key->isAutoRepeat())
                    .arg(Name(watched)));
            break;
        }
        case QEvent::FocusIn:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            // Activation changes are logged only for window objects, while FocusIn is logged for
            // any object that receives it.
            if (watched->isWindowType() || event->type() == QEvent::FocusIn)
                Add(QStringLiteral("qt %1 %2").arg(event->type()).arg(Name(watched)));
            break;
        default: break;
        }
        return false;
    }

    // A key the server holds down from before would turn this test's next
    // press of it into nothing (the server drops a second press of a held
    // key when it makes no repeats): say so at once, naming the key.
    void OnTestStart(const testing::TestInfo&) override
    {
        // The X11 interface is null on other platforms, and then there is no keymap to query.
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!connection)
            return;
        xcb_query_keymap_reply_t* keymap =
            xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
        if (!keymap)
            return;
        QStringList held;
        // X key codes start at 8, and the reply is a 32-byte bitmap with code c at bit c % 8 of
        // byte c / 8, so code 38 is byte 4, bit 6.
        for (int code = 8; code < 256; ++code)
            if (keymap->keys[code / 8] & (1 << (code % 8)))
                held << QString::number(code);
        // The reply is allocated by xcb, so it is released with free.
        free(keymap);
        EXPECT_TRUE(held.isEmpty())
            << "the X server holds down key code(s) " << held.join(' ').toStdString()
            << " from before this test: an earlier one never released them";
    }

    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        if (!result.failed() || m_lines.empty())
            return;
        std::fprintf(stderr, "Input this process saw last (X server, then Qt):\n");
        for (const QString& line : m_lines)
            std::fprintf(stderr, "  %s\n", qPrintable(line));
        // Clearing after printing means a later failure in the same test prints only input that
        // came after the earlier one.
        m_lines.clear();
    }

private:
    static QString Name(QObject* object)
    {
        const QString name = object->objectName();
        // Gives the class name plus the object name when one is set, for example "QWidgetWindow
        // main".
        return QString::fromLatin1(object->metaObject()->className()) +
               (name.isEmpty() ? QString() : QLatin1Char(' ') + name);
    }

    void Add(const QString& line)
    {
        // The "ss.zzz" prefix, such as "07.412 ", orders lines within a minute.
        m_lines.push_back(QDateTime::currentDateTime().toString(QStringLiteral("ss.zzz ")) + line);
        // Past 60 lines the oldest is dropped, so memory stays bounded over a long run.
        if (m_lines.size() > 60)
            m_lines.pop_front();
    }

    std::deque<QString> m_lines;
};
