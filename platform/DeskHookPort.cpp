/*
 * Keeps the program's end of the desktop hook protocol on its own X connection and hidden window.
 * Incoming client messages of the protocol's atom are read when the connection's socket turns
 * readable. Until Expect has set the hook window and key, every message is dropped; after that,
 * only those whose seal checks out are emitted. HandOver sets the path block as a property on the
 * hook window before sending the sealed WM_COPYDATA, WM_APP and WM_CLOSE, in that order.
 * FindDesktop and TakeNote query the same connection.
 */
#include "platform/DeskHookPort.h"

#include <QSocketNotifier>

#include "platform/DeskHookProtocol.h"
#include "platform/DesktopSession.h"
#include "platform/X11Support.h"

#include <X11/Xatom.h>

#include <cstring>
#include <optional>
#include <vector>

struct DeskHookPort::Impl {
    Display* display = nullptr;
    ::Window window = 0;
    Atom messageAtom = 0;
    Atom copyDataAtom = 0;
    Atom noteAtom = 0;
    ::Window hook = 0;
    std::optional<DeskHookKey> key;
    QSocketNotifier* notifier = nullptr;

    // The notifier watches this connection's socket, so it goes before the display is closed.
    ~Impl()
    {
        delete notifier;
        if (display) {
            XDestroyWindow(display, window);
            XCloseDisplay(display);
        }
    }

    Atom AtomOf(const char* name) const { return XInternAtom(display, name, False); }

    // The bytes of property `property` of `w`, empty when missing.
    std::vector<unsigned char> Property(::Window w, Atom property, Atom* type = nullptr,
                                        int* format = nullptr) const
    {
        Atom actualType = 0;
        int actualFormat = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned char> bytes;
        // The 4096 counts 32-bit units. A format-32 property comes back from Xlib as longs, so
        // three items on a 64-bit system give 24 bytes.
        if (XGetWindowProperty(display, w, property, 0, 4096, False, AnyPropertyType, &actualType,
                               &actualFormat, &items, &after, &data) == Success &&
            data) {
            const std::size_t unit = actualFormat == 32 ? sizeof(long) : actualFormat == 16 ? 2 : 1;
            bytes.assign(data, data + items * unit);
        }
        if (data)
            XFree(data);
        if (type)
            *type = actualType;
        if (format)
            *format = actualFormat;
        return bytes;
    }

    bool IsDesktop(::Window w) const
    {
        Atom type = 0;
        int format = 0;
        const auto bytes = Property(w, AtomOf("_NET_WM_WINDOW_TYPE"), &type, &format);
        const Atom desktop = AtomOf("_NET_WM_WINDOW_TYPE_DESKTOP");
        // _NET_WM_WINDOW_TYPE is a list of atoms; any other format means no usable type.
        if (format != 32)
            return false;
        for (std::size_t k = 0; k + sizeof(long) <= bytes.size(); k += sizeof(long)) {
            long atom = 0;
            std::memcpy(&atom, bytes.data() + k, sizeof atom);
            if (static_cast<Atom>(atom) == desktop)
                return true;
        }
        return false;
    }

    std::vector<::Window> Children(::Window w) const
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        std::vector<::Window> out;
        // A failed query leaves the list empty, and the window is then skipped.
        if (XQueryTree(display, w, &root, &parent, &children, &count) && children)
            out.assign(children, children + count);
        if (children)
            XFree(children);
        return out;
    }
};

DeskHookPort::DeskHookPort(QObject* parent) : QObject(parent), d(std::make_unique<Impl>())
{
    d->display = XOpenDisplay(nullptr);
    if (!d->display)
        return;
    // A 1×1 input-only window off screen is never drawn; it exists only to carry messages and
    // properties.
    d->window = XCreateWindow(d->display, DefaultRootWindow(d->display), -10, -10, 1, 1, 0,
                              CopyFromParent, InputOnly, CopyFromParent, 0, nullptr);
    d->messageAtom = d->AtomOf(kDeskHookMessageAtom);
    d->copyDataAtom = d->AtomOf(kDeskHookCopyDataAtom);
    d->noteAtom = d->AtomOf(kDeskHookNoteAtom);
    // Flushed so the window exists on the server before its id is handed to the hook library.
    XFlush(d->display);
    d->notifier = new QSocketNotifier(ConnectionNumber(d->display), QSocketNotifier::Read);
    // Qt wakes on data on the X connection's socket, with no X event loop of its own.
    connect(d->notifier, &QSocketNotifier::activated, this, &DeskHookPort::ReadEvents);
}

DeskHookPort::~DeskHookPort() = default;

bool DeskHookPort::IsOpen() const { return d->display != nullptr; }

QString DeskHookPort::Problem() const
{
    if (IsOpen())
        return {};
    // Wayland has no way for a program to learn or set where another
    // program's icons are: said rather than blaming a missing display.
    if (!WaylandSocketPath(CurrentSessionEnvironment()).empty())
        return QStringLiteral(
            "Wayland desktops tell no program where their icons are; "
            "desktop icons can be saved and restored on X11 desktops");
    return QStringLiteral("no X display to find the desktop on");
}

unsigned long DeskHookPort::Window() const { return d->window; }

DesktopWindow DeskHookPort::FindDesktop() const
{
    DesktopWindow found;
    if (!d->display)
        return found;
    // Windows may disappear while the tree is walked; the trap keeps an X error from ending the
    // program.
    x11::ErrorTrap trap(d->display);
    // The desktop window is a top-level window, framed or not by the window manager.
    const ::Window root = DefaultRootWindow(d->display);
    // Framed windows put the desktop one level below the frame, so each top-level window and its
    // direct children are checked.
    for (::Window top : d->Children(root)) {
        std::vector<::Window> candidates{top};
        for (::Window child : d->Children(top))
            candidates.push_back(child);
        for (::Window w : candidates) {
            if (!d->IsDesktop(w))
                continue;
            int format = 0;
            const auto pid = d->Property(w, d->AtomOf("_NET_WM_PID"), nullptr, &format);
            // A desktop window that names its process replaces any earlier find. One without a pid
            // is kept only when nothing was found yet, so among several, the last one found with a
            // pid wins.
            if (format == 32 && pid.size() >= sizeof(long)) {
                long value = 0;
                std::memcpy(&value, pid.data(), sizeof value);
                found = {w, static_cast<unsigned long>(value)};
            } else if (found.window == 0) {
                found = {w, 0};
            }
        }
    }
    return found;
}

void DeskHookPort::Expect(unsigned long hookWindow, const DeskHookKey& key)
{
    d->hook = hookWindow;
    d->key = key;
}

bool DeskHookPort::HandOver(const char* path, std::uint32_t size, std::uint16_t command)
{
    if (!d->display || !d->key || d->hook == 0)
        return false;
    // The block is the 8-byte header (dwData, then cbData, little-endian) followed by `size` bytes
    // copied from `path`, which must hold that many.
    std::vector<unsigned char> block(kCopyDataHeaderSize + size);
    for (int k = 0; k < 4; ++k) {
        block[k] = static_cast<unsigned char>(kSnapshotPathCopyData >> (8 * k));
        block[4 + k] = static_cast<unsigned char>(size >> (8 * k));
    }
    std::memcpy(block.data() + kCopyDataHeaderSize, path, size);
    x11::ErrorTrap trap(d->display);
    // The property goes on before WM_COPYDATA, so the hook window finds the block when the message
    // arrives.
    XChangeProperty(d->display, d->hook, d->copyDataAtom, XA_INTEGER, 8, PropModeReplace,
                    block.data(), static_cast<int>(block.size()));
    // wParam carries our window, and the seal covers the block too, so a changed property fails
    // the check at the hook.
    SendMessage(WM_COPYDATA, static_cast<long>(d->window), 0, block.data(), block.size());
    SendMessage(WM_APP, command, 0);
    SendMessage(WM_CLOSE, 0, 0);
    return true;
}

void DeskHookPort::SendMessage(std::uint32_t message, long wParam, long lParam,
                               const unsigned char* block, std::size_t size)
{
    x11::ErrorTrap trap(d->display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = d->hook;
    event.xclient.message_type = d->messageAtom;
    event.xclient.format = 32;
    // The five fields (message, wParam, lParam and two seal halves) each fill one long of the
    // client message.
    const DeskHookFields fields =
        SealDeskHookMessage(*d->key, message, static_cast<std::uint32_t>(wParam),
                            static_cast<std::uint32_t>(lParam), block, size);
    for (std::size_t k = 0; k < fields.size(); ++k)
        event.xclient.data.l[k] = static_cast<long>(fields[k]);
    // An empty event mask delivers it to the hook window's own client only,
    // so no other client sees the seal.
    XSendEvent(d->display, d->hook, False, NoEventMask, &event);
    XFlush(d->display);
}

QString DeskHookPort::TakeNote()
{
    if (!d->display)
        return {};
    // The property is deleted once read, so a later message does not return an old note.
    const auto bytes = d->Property(d->window, d->noteAtom);
    XDeleteProperty(d->display, d->window, d->noteAtom);
    XFlush(d->display);
    return QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<qsizetype>(bytes.size()));
}

void DeskHookPort::ReadEvents()
{
    // Xlib may already have read several events into its queue, so all of them are taken now; the
    // socket would not wake the notifier again for them.
    while (XPending(d->display)) {
        XEvent event;
        XNextEvent(d->display, &event);
        if (event.type != ClientMessage || event.xclient.message_type != d->messageAtom ||
            event.xclient.format != 32 || !d->key)
            continue;
        DeskHookFields fields{};
        for (std::size_t k = 0; k < fields.size(); ++k)
            fields[k] = static_cast<std::uint32_t>(event.xclient.data.l[k] & 0xFFFFFFFF);
        // Anyone may send our window a message; only the hook window knows the key.
        if (!IsSealedDeskHookMessage(*d->key, fields))
            continue;
        const auto message = static_cast<unsigned int>(fields[0]);
        const auto wParam = static_cast<unsigned long>(fields[1]);
        // lParam is sign-extended from 32 bits, so 0xFFFFFFFF arrives as -1, while wParam stays
        // unsigned.
        const long lParam = static_cast<std::int32_t>(fields[2]);
        emit messageArrived(message, wParam, lParam);
    }
}
