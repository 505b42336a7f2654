#include "platform/wayland/WaylandPointerPick.h"

#include "platform/PickKeys.h"
#include "platform/wayland/WaylandDisplay.h"

#include <wayland-client.h>

#include "wlr-layer-shell-unstable-v1-client-protocol.h"

#include <QMetaObject>
#include <QPainter>
#include <QSocketNotifier>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr std::uint32_t kLeftButton = 0x110;   // BTN_LEFT
constexpr std::uint32_t kRightButton = 0x111;  // BTN_RIGHT
// The keyboard point's mark: four arms round the point, clear of it by more
// than the magnifier reads round it at its start zoom (12 device pixels), so
// neither the colour nor the magnified picture shows the mark.
constexpr int kMarkGap = 16;
constexpr int kMarkArm = 12;
}  // namespace

struct WaylandPointerPick::Layer {
    WaylandPointerPick* owner = nullptr;
    const wayland::Output* output = nullptr;
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    std::unique_ptr<wayland::ShmBuffer> buffer;
    std::unique_ptr<wayland::ShmBuffer>
        shown;                  // the one before, which the compositor may still read
    int width = 0, height = 0;  // as configured

    ~Layer()
    {
        if (layer)
            zwlr_layer_surface_v1_destroy(layer);
        if (surface)
            wl_surface_destroy(surface);
    }
};

namespace {

using Pick = WaylandPointerPick;

void LayerConfigure(void* data, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t width,
                    std::uint32_t height)
{
    auto* layer = static_cast<Pick::Layer*>(data);
    layer->owner->Configure(*layer, serial, static_cast<int>(width), static_cast<int>(height));
}

void LayerClosed(void* data, zwlr_layer_surface_v1*)
{
    static_cast<Pick::Layer*>(data)->owner->Closed();
}

const zwlr_layer_surface_v1_listener kLayerListener = {LayerConfigure, LayerClosed};

void PointerEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
                  wl_fixed_t y)
{
    auto* pick = static_cast<Pick*>(data);
    pick->PointerEntered(serial, surface);
    pick->PointerAt(wl_fixed_to_double(x), wl_fixed_to_double(y));
}

void PointerLeave(void*, wl_pointer*, std::uint32_t, wl_surface*) {}

void PointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y)
{
    static_cast<Pick*>(data)->PointerAt(wl_fixed_to_double(x), wl_fixed_to_double(y));
}

void PointerButton(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                   std::uint32_t state)
{
    static_cast<Pick*>(data)->Button(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
}

void PointerAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
void PointerFrame(void*, wl_pointer*) {}
void PointerAxisSource(void*, wl_pointer*, std::uint32_t) {}
void PointerAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void PointerAxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}

const wl_pointer_listener kPointerListener = {
    PointerEnter, PointerLeave,      PointerMotion,   PointerButton,       PointerAxis,
    PointerFrame, PointerAxisSource, PointerAxisStop, PointerAxisDiscrete, nullptr};

void KeyboardKeymapEvent(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                         std::uint32_t size)
{
    static_cast<Pick*>(data)->Keymap().SetKeymap(format, fd, size);
}
void KeyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void KeyboardLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void KeyboardKey(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                 std::uint32_t state)
{
    static_cast<Pick*>(data)->Key(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
}
void KeyboardModifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                       std::uint32_t latched, std::uint32_t locked, std::uint32_t group)
{
    static_cast<Pick*>(data)->Keymap().SetModifiers(depressed, latched, locked, group);
}
void KeyboardRepeat(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

const wl_keyboard_listener kKeyboardListener = {KeyboardKeymapEvent, KeyboardEnter,
                                                KeyboardLeave,       KeyboardKey,
                                                KeyboardModifiers,   KeyboardRepeat};

}  // namespace

WaylandPointerPick::WaylandPointerPick()
    : m_shared(wayland::Connection::Shared()), m_connection(*m_shared)
{}

WaylandPointerPick::~WaylandPointerPick()
{
    Stop();
    m_connection.Flush();
}

bool WaylandPointerPick::Start()
{
    if (m_active)
        return true;
    if (!m_connection.IsOpen() || !m_connection.CanOverlay() || m_connection.outputs.empty())
        return false;
    for (const auto& output : m_connection.outputs) {
        auto layer = std::make_unique<Layer>();
        layer->owner = this;
        layer->output = output.get();
        layer->surface = wl_compositor_create_surface(m_connection.compositor);
        layer->layer = zwlr_layer_shell_v1_get_layer_surface(
            m_connection.layerShell, layer->surface, output->output,
            ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "huelet-pick");
        zwlr_layer_surface_v1_add_listener(layer->layer, &kLayerListener, layer.get());
        zwlr_layer_surface_v1_set_anchor(layer->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                           ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                           ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                           ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        zwlr_layer_surface_v1_set_exclusive_zone(layer->layer, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(layer->layer, 1);
        wl_surface_commit(layer->surface);
        m_layers.push_back(std::move(layer));
    }
    m_active = true;
    TakeInput();
    m_notifier = std::make_unique<QSocketNotifier>(m_connection.Fd(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &WaylandPointerPick::Pump);
    m_connection.Flush();
    return true;
}

void WaylandPointerPick::Stop()
{
    if (!m_active)
        return;
    m_active = false;
    m_marked = false;
    m_pieces.clear();
    m_card = {};
    m_notifier.reset();
    m_layers.clear();
    m_entered = nullptr;
    if (m_pointer)
        wl_pointer_release(m_pointer);
    if (m_keyboard)
        wl_keyboard_release(m_keyboard);
    m_pointer = nullptr;
    m_keyboard = nullptr;
    // The overlay is gone from the screen before anything reads it.
    m_connection.Roundtrip();
}

void WaylandPointerPick::Pump()
{
    if (!m_connection.DispatchReadable())
        Finish(false);
    TakeInput();
    m_connection.Flush();
}

// A seat may gain its pointer or keyboard while the overlay shows.
void WaylandPointerPick::TakeInput()
{
    if (!m_active)
        return;
    if (!m_pointer && (m_connection.seatCapabilities & WL_SEAT_CAPABILITY_POINTER)) {
        m_pointer = wl_seat_get_pointer(m_connection.seat);
        wl_pointer_add_listener(m_pointer, &kPointerListener, this);
    }
    if (!m_keyboard && (m_connection.seatCapabilities & WL_SEAT_CAPABILITY_KEYBOARD)) {
        m_keyboard = wl_seat_get_keyboard(m_connection.seat);
        wl_keyboard_add_listener(m_keyboard, &kKeyboardListener, this);
    }
}

void WaylandPointerPick::Configure(Layer& layer, std::uint32_t serial, int width, int height)
{
    zwlr_layer_surface_v1_ack_configure(layer.layer, serial);
    if (width <= 0 || height <= 0)
        return;
    layer.width = width;
    layer.height = height;
    Draw(layer);
}

// A fresh buffer each time (all zero: ARGB 0 is fully transparent) with the
// pieces on this output; the last one is kept until then.
void WaylandPointerPick::Draw(Layer& layer)
{
    if (layer.width <= 0 || layer.height <= 0)
        return;
    // In device pixels where the output's scale is whole, so that what is
    // drawn lands on the device pixels it stands for.
    const int scale = std::max(layer.output->scale, 1);
    const int width = layer.width * scale, height = layer.height * scale;
    auto buffer = wayland::ShmBuffer::Create(m_connection.shm, width, height, width * 4,
                                             WL_SHM_FORMAT_ARGB8888);
    if (!buffer)
        return;
    QImage target(buffer->data, buffer->width, buffer->height, buffer->stride,
                  QImage::Format_ARGB32_Premultiplied);
    const QRect area(m_connection.DeviceRect(*layer.output).topLeft(), QSize(width, height));
    std::vector<const Piece*> shown;
    for (const Piece& piece : m_pieces)
        shown.push_back(&piece);
    if (!m_card.picture.isNull())
        shown.push_back(&m_card);
    for (const Piece* p : shown) {
        const Piece& piece = *p;
        const QRect place = QRect(piece.at, piece.picture.size()) & area;
        for (int y = place.top(); y <= place.bottom(); ++y) {
            const auto* from =
                reinterpret_cast<const QRgb*>(piece.picture.constScanLine(y - piece.at.y()));
            auto* to = reinterpret_cast<QRgb*>(target.scanLine(y - area.y()));
            for (int x = place.left(); x <= place.right(); ++x)
                to[x - area.x()] = from[x - piece.at.x()] | 0xFF000000u;
        }
    }
    if (m_marked)
        DrawMark(target, area.topLeft());
    wl_surface_set_buffer_scale(layer.surface, scale);
    wl_surface_attach(layer.surface, buffer->buffer, 0, 0);
    wl_surface_damage(layer.surface, 0, 0, layer.width, layer.height);
    wl_surface_commit(layer.surface);
    layer.shown = std::move(layer.buffer);
    layer.buffer = std::move(buffer);
}

void WaylandPointerPick::ShowPieces(std::vector<Piece> pieces)
{
    std::vector<QRect> changed;
    for (const auto& list : {&m_pieces, &pieces})
        for (const Piece& piece : *list)
            changed.emplace_back(piece.at, piece.picture.size());
    m_pieces = std::move(pieces);
    Redraw(changed);
}

void WaylandPointerPick::ShowCard(const QImage& card, QPoint at)
{
    const std::vector<QRect> changed = {QRect(m_card.at, m_card.picture.size()),
                                        QRect(at, card.size())};
    m_card = {at, card.convertToFormat(QImage::Format_RGB32)};
    Redraw(changed);
}

void WaylandPointerPick::Redraw(const std::vector<QRect>& changed)
{
    if (!m_active)
        return;
    if (m_redrawn)
        for (const QRect& rect : changed)
            if (!rect.isEmpty())
                m_redrawn(rect);
    for (const auto& layer : m_layers)
        Draw(*layer);
    // Drawn before anything reads the screen again.
    m_connection.Roundtrip();
}

// Compositors without cursor planes (headless, some virtual machines) draw
// the pointer into the picture every screen copy reads: the magnifier and
// the colour would show the pointer instead of the screen under it. Over the
// overlay the pointer is hidden; the magnifier and the coordinates show
// where it is.
void WaylandPointerPick::PointerEntered(std::uint32_t serial, wl_surface* surface)
{
    m_entered = surface;
    m_enterSerial = serial;
    if (m_pointer)
        wl_pointer_set_cursor(m_pointer, serial, nullptr, 0, 0);
}

void WaylandPointerPick::PointerAt(double x, double y)
{
    for (const auto& layer : m_layers) {
        if (layer->surface != m_entered)
            continue;
        // Surface pixels are the layout's; the point is the device pixel under the pointer.
        const double ratio = layer->output->Ratio();
        m_point = m_connection.DeviceRect(*layer->output).topLeft() +
                  QPoint(static_cast<int>(std::floor(x * ratio + 1e-9)),
                         static_cast<int>(std::floor(y * ratio + 1e-9)));
        // Signals leave the protocol dispatch first: a slot may read the screen.
        QMetaObject::invokeMethod(
            this,
            [this, point = m_point] {
                ShowMark(false);
                emit moved(point);
            },
            Qt::QueuedConnection);
        return;
    }
}

void WaylandPointerPick::Button(std::uint32_t button, bool pressed)
{
    if (pressed && button == kLeftButton)
        // The point of the press: moves after it may be read before the click is served.
        QMetaObject::invokeMethod(
            this, [this, point = m_point] { Finish(true, point); }, Qt::QueuedConnection);
    else if (pressed && button == kRightButton)
        QMetaObject::invokeMethod(
            this, [this] { Finish(false); }, Qt::QueuedConnection);
}

// The arrows move a point of the overlay's own (no program may move the
// pointer here), Return or Space picks it, Esc stops.
void WaylandPointerPick::Key(std::uint32_t key, bool pressed)
{
    if (!pressed)
        return;
    const PickKey pickKey = PickKeyFromKeysym(m_keymap.Keysym(key));
    switch (pickKey) {
    case PickKey::Stop:
        QMetaObject::invokeMethod(
            this, [this] { Finish(false); }, Qt::QueuedConnection);
        break;
    case PickKey::Pick:
        QMetaObject::invokeMethod(
            this, [this] { Finish(true, m_point); }, Qt::QueuedConnection);
        break;
    case PickKey::None: break;
    default:
        QMetaObject::invokeMethod(
            this, [this, pickKey, shift = m_keymap.ShiftHeld()] { StepPoint(pickKey, shift); },
            Qt::QueuedConnection);
    }
}

// Steps typed faster than the overlay redraws (a held arrow, a typed
// burst) move the point together: the mark is drawn and the point told
// once for all the steps queued, not once for each.
void WaylandPointerPick::StepPoint(PickKey key, bool shift)
{
    if (!m_active)
        return;
    QRect desktop;
    for (const auto& output : m_connection.outputs)
        desktop |= m_connection.DeviceRect(*output);
    const QPoint to = StepPickPoint(m_point, key, shift, desktop);
    if (to == m_point && m_marked)
        return;
    if (!m_stepQueued) {
        m_stepBefore = m_marked ? MarkArea(m_point) : QRect();
        m_stepQueued = true;
        QMetaObject::invokeMethod(this, &WaylandPointerPick::ShowStep, Qt::QueuedConnection);
    }
    m_point = to;
    m_marked = true;
}

void WaylandPointerPick::ShowStep()
{
    m_stepQueued = false;
    if (!m_active || !m_marked)
        return;
    Redraw({m_stepBefore, MarkArea(m_point)});
    emit moved(m_point);
}

void WaylandPointerPick::ShowMark(bool shown)
{
    if (m_marked == shown)
        return;
    m_marked = shown;
    Redraw({MarkArea(m_point)});
}

// Where the mark round `at` draws, its white edge included.
QRect WaylandPointerPick::MarkArea(QPoint at) const
{
    const int reach = kMarkGap + kMarkArm + 2;
    return QRect(at - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1));
}

// Black arms with a white edge, to be seen on any ground; `origin` is the
// desktop's device point at the picture's top left.
void WaylandPointerPick::DrawMark(QImage& target, QPoint origin) const
{
    QPainter painter(&target);
    painter.translate(m_point - origin);
    for (const QColor& color : {QColor(Qt::white), QColor(Qt::black)}) {
        const int edge = color == Qt::white ? 1 : 0;
        for (const QPoint& towards : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint from = towards * kMarkGap, to = towards * (kMarkGap + kMarkArm);
            const QRect arm =
                QRect(from, to).normalized().adjusted(-1 - edge, -1 - edge, 1 + edge, 1 + edge);
            painter.fillRect(arm, color);
        }
    }
}

void WaylandPointerPick::Closed()
{
    QMetaObject::invokeMethod(
        this, [this] { Finish(false); }, Qt::QueuedConnection);
}

void WaylandPointerPick::Finish(bool clicked, QPoint point)
{
    if (!m_active)
        return;
    if (!clicked) {
        Stop();
        emit stopped();
        return;
    }
    // The slots may read the screen while the see-through overlay still
    // holds the pointer: once it is gone, the desktop shows its arrow again.
    m_connection.Roundtrip();
    emit picked(point);
    Stop();
}
