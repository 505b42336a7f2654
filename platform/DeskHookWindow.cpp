/*
 * Opens its own X connection, makes a hidden input-only window carrying the hook title, and serves
 * the hook protocol as client messages of the message atom. Open sets up the connection, the atoms
 * and the key. Run posts READY to the notify window and then loops on events. A WM_COPYDATA
 * message makes TakePath read the path block from the window's copy-data property and check the
 * seal over it, keeping the path. A sealed WM_APP makes Carry run the caller's command on that
 * path, write the note onto the notify window and post DONE. A sealed WM_CLOSE ends the loop, so
 * the path has to arrive before the command or Carry reports failure.
 */
#include "platform/DeskHookWindow.h"

#include "platform/DeskHookProtocol.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <poll.h>

namespace deskhook {

namespace {

// The deadline built from this is set once when Run starts; nothing in Run moves it later.
constexpr auto kGiveUp = std::chrono::seconds(10);

// Creates the atom when it does not exist yet (only_if_exists is 0) and blocks for the reply;
// gives XCB_ATOM_NONE when no reply comes.
xcb_atom_t InternAtom(xcb_connection_t* c, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

}  // namespace

std::unique_ptr<HookWindow> HookWindow::Open(unsigned long notifyWindow, const DeskHookKey& key,
                                             HookCommand command)
{
    // xcb_connect fills in the screen that $DISPLAY names, and the roots are walked to reach it.
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return nullptr;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // The walk stops early if the server lists fewer screens.
    for (int k = 0; k < screenNumber && it.rem; ++k)
        xcb_screen_next(&it);
    std::unique_ptr<HookWindow> w(new HookWindow);
    w->m_connection = c;
    w->m_command = std::move(command);
    w->m_key = key;
    w->m_notify = static_cast<unsigned int>(notifyWindow);
    w->m_window = xcb_generate_id(c);
    // A 1x1 input-only window placed off screen is never drawn; it only receives messages and
    // holds properties.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w->m_window, it.data->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    w->m_messageAtom = InternAtom(c, kDeskHookMessageAtom);
    w->m_copyDataAtom = InternAtom(c, kDeskHookCopyDataAtom);
    w->m_noteAtom = InternAtom(c, kDeskHookNoteAtom);
    w->m_utf8Atom = InternAtom(c, "UTF8_STRING");
    const xcb_atom_t netName = InternAtom(c, "_NET_WM_NAME");
    const auto titleLength = static_cast<std::uint32_t>(std::strlen(kHookWindowTitle));
    // The title goes into WM_NAME as a Latin-1 STRING and into _NET_WM_NAME as UTF-8, so a lookup
    // through either property finds the window.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w->m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        titleLength, kHookWindowTitle);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w->m_window, netName, w->m_utf8Atom, 8,
                        titleLength, kHookWindowTitle);
    xcb_flush(c);
    // Errors show up only after the flush. Returning null here destroys w, whose destructor
    // removes the window and disconnects; the earlier failure path has to disconnect c by hand
    // because no HookWindow owns it yet.
    if (xcb_connection_has_error(c))
        return nullptr;
    return w;
}

HookWindow::~HookWindow()
{
    if (m_connection) {
        xcb_destroy_window(m_connection, m_window);
        xcb_flush(m_connection);
        xcb_disconnect(m_connection);
    }
}

// wParam and lParam are cut to 32 bits before sealing, so the receiver checks the seal against the
// cut values.
void HookWindow::Post(unsigned int message, long wParam, long lParam)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = m_notify;
    event.type = m_messageAtom;
    const DeskHookFields fields = SealDeskHookMessage(
        m_key, message, static_cast<std::uint32_t>(wParam), static_cast<std::uint32_t>(lParam));
    for (std::size_t k = 0; k < fields.size(); ++k)
        event.data.data32[k] = fields[k];
    // An empty event mask delivers it to the client that made the window.
    // Waiting for the server to take the event: a connection closed right
    // after an unanswered request can lose it (seen with WM_DESKHOOK_DONE
    // followed at once by WM_CLOSE).
    const xcb_void_cookie_t cookie = xcb_send_event_checked(
        m_connection, 0, m_notify, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    // The checked request waits until the server has taken the event; any error is freed and
    // ignored.
    std::free(xcb_request_check(m_connection, cookie));
}

// The note goes onto the notify window, not the hook window, replacing the one before. Carry
// always follows this with Post, whose checked request flushes it, so the note reaches the server
// before the DONE event.
void HookWindow::SetNote(const std::string& note)
{
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_notify, m_noteAtom, m_utf8Atom, 8,
                        static_cast<std::uint32_t>(note.size()), note.data());
}

// fields[1] is wParam, which the sender fills with its own window id.
bool HookWindow::TakePath(const DeskHookFields& fields)
{
    // Only the window the program named may hand over a path.
    if (fields[1] != m_notify)
        return false;
    // The read asks for the block rounded up to whole longs plus one more. The delete flag removes
    // the property once it has been read in full, so a later message cannot reuse an old block.
    constexpr std::uint32_t kBlock = kCopyDataHeaderSize + kCopyDataPathSize;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(m_connection, 1, m_window, m_copyDataAtom, XCB_GET_PROPERTY_TYPE_ANY, 0,
                         (kBlock + 3) / 4 + 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection, cookie, nullptr);
    bool taken = false;
    // Only 8-bit data is accepted; a reply in any other format leaves the path unset.
    if (reply && reply->format == 8) {
        const auto* bytes = static_cast<const unsigned char*>(xcb_get_property_value(reply));
        const auto size = static_cast<std::size_t>(xcb_get_property_value_length(reply));
        // The seal covers the block: one replaced by another client is refused.
        const auto path = ParseDeskHookPathBlock(bytes, size);
        if (path && IsSealedDeskHookMessage(m_key, fields, bytes, size)) {
            // The path is replaced only when the block both parses and carries the seal; otherwise
            // the previous path stays. Run ignores the result.
            m_path = *path;
            taken = true;
        }
    }
    std::free(reply);
    return taken;
}

void HookWindow::Carry(unsigned int command)
{
    // The command is the low 16 bits of wParam. Any other command is dropped without a DONE.
    if (command != DESKHOOK_SAVE && command != DESKHOOK_RESTORE)
        return;
    if (m_path.empty()) {
        // The program sent a path that did not arrive as sealed: say so
        // rather than leave it waiting.
        SetNote("The snapshot file's path did not arrive intact.");
        Post(WM_DESKHOOK_DONE, 1, kDeskHookFailed);
        return;
    }
    // The command runs on the loop's thread while the deadline keeps running.
    const HookOutcome outcome = m_command(command, m_path);
    SetNote(outcome.note);
    Post(WM_DESKHOOK_DONE, 1, outcome.ok ? kDeskHookOk : kDeskHookFailed);
}

void HookWindow::Run()
{
    // READY is sent before the deadline is taken.
    Post(WM_DESKHOOK_READY, 1, 0);
    const auto deadline = std::chrono::steady_clock::now() + kGiveUp;
    const int fd = xcb_get_file_descriptor(m_connection);
    for (;;) {
        // Events already queued are drained first; the loop only sleeps once the queue is empty.
        xcb_generic_event_t* event = xcb_poll_for_event(m_connection);
        if (!event) {
            if (xcb_connection_has_error(m_connection))
                return;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return;
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(left.count()));
            continue;
        }
        bool close = false;
        // The high bit marks events that came through SendEvent, which client messages always do,
        // so it is masked off.
        if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            if (message->type == m_messageAtom && message->format == 32) {
                DeskHookFields fields{};
                for (std::size_t k = 0; k < fields.size(); ++k)
                    fields[k] = message->data.data32[k];
                // WM_COPYDATA's seal is checked with the block it covers;
                // an unsealed message is another client's and is not heard.
                const bool sealed =
                    fields[0] != WM_COPYDATA && IsSealedDeskHookMessage(m_key, fields);
                if (fields[0] == WM_COPYDATA)
                    TakePath(fields);
                else if (sealed && fields[0] == WM_APP)
                    Carry(fields[1] & 0xFFFF);
                else if (sealed && fields[0] == WM_CLOSE)
                    close = true;
            }
        }
        std::free(event);
        // The event is freed before leaving.
        if (close)
            return;
    }
}

}  // namespace deskhook
