#pragma once
#include "support/Waiting.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstring>

// The X server hands a client its events in the order it made them. A
// property this process changes on a window of its own comes back as an
// event behind everything the server made before: once that event is here,
// so is all input another process sent and saw through (xdotool ends only
// after the server took its requests), and whatever another client did.
class XEventMark : public QAbstractNativeEventFilter {
public:
    XEventMark()
    {
        auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        m_connection = x11 ? x11->connection() : nullptr;
        if (!m_connection)
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, -1, -1, 1, 1,
                          0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        const char name[] = "_HUELET_TEST_EVENT_MARK";
        auto* atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, std::strlen(name), name), nullptr);
        if (atom) {
            m_atom = atom->atom;
            free(atom);
        }
        qGuiApp->installNativeEventFilter(this);
    }
    XEventMark(const XEventMark&) = delete;
    XEventMark& operator=(const XEventMark&) = delete;

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (change->window == m_window && change->atom == m_atom)
                ++m_seen;
        }
        return false;
    }

    // Serves events until the mark set now comes back, then what handling
    // the events before it posted; whether it came back.
    bool ServeUpToNow()
    {
        if (!m_connection || m_atom == XCB_ATOM_NONE)
            return false;
        const uint32_t mark = ++m_set;
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, m_atom,
                            XCB_ATOM_CARDINAL, 32, 1, &mark);
        xcb_flush(m_connection);
        const bool back = WaitUntil([this, mark] { return m_seen >= mark; });
        QCoreApplication::processEvents();
        return back;
    }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_atom = XCB_ATOM_NONE;
    uint32_t m_set = 0;
    uint32_t m_seen = 0;
};

// Serves events until this process has handled every X event the server
// made before the call (needs the application's X connection).
inline bool ServeXEventsSoFar()
{
    static XEventMark* mark = new XEventMark;  // lives as long as the process
    return mark->ServeUpToNow();
}
