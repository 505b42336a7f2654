// A stand-in for the desktop portal's screen cast on a private session bus,
// for tests where no real one can cast (a compositor without GPU buffers):
// it answers CreateSession, SelectSources, Start and OpenPipeWireRemote as
// the portal does, through requests, and its stream is a PipeWire video
// source of its own, 64x48 BGRx in rows padded to 288 bytes, 30 frames a
// second, every pixel holding the frame's time (CLOCK_MONOTONIC in ms, low
// 24 bits, as red, green, blue from the top). With "--screen WxH" (in a
// Wayland session with grim) the stream is the screen instead, as grim reads
// it again and again, and it takes the portal's screenshots with grim too.
// It prints "ready" once it owns the portal's name, the options it was
// given, and "closed" when the session is closed.
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDir>
#include <QProcess>
#include <QUrl>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QTimer>
#include <QVariantMap>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#pragma GCC diagnostic pop

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A 64-pixel BGRx row needs 256 bytes, so a stride of 288 adds 32 bytes of padding. "--screen"
// resets all three to the screen size, keeping the same 32-byte padding.
int kWidth = 64, kHeight = 48, kStride = 288;

// The screen as grim last read it, RGB rows, when the stream shows it.
bool g_screen = false;
std::mutex g_screenMutex;
// Written by the reader thread and read by Produce on the PipeWire thread, both under
// g_screenMutex; it stays empty until grim first succeeds.
std::vector<uint8_t> g_screenRgb;
// Set by main once the event loop has ended; the reader checks it before each grim run.
std::atomic<bool> g_stop{false};

// Runs grim over and over. A read counts only if the P6 header parses, the size matches kWidth x
// kHeight and every pixel byte arrives; otherwise the last good picture stays.
void ReadScreenForever()
{
    std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
    while (!g_stop) {
        FILE* grim = ::popen("grim -t ppm -", "r");
        int w = 0, h = 0, depth = 0;
        const bool read = grim && std::fscanf(grim, "P6 %d %d %d", &w, &h, &depth) == 3 &&
                          std::fgetc(grim) != EOF && w == kWidth && h == kHeight &&
                          std::fread(rgb.data(), 1, rgb.size(), grim) == rgb.size();
        if (grim)
            ::pclose(grim);
        if (read) {
            const std::lock_guard lock(g_screenMutex);
            g_screenRgb = rgb;
        }
    }
}

// State shared between StartSource and the stream callbacks, which receive it as their userdata.
// node stays SPA_ID_INVALID until the stream reaches the paused or streaming state.
struct Source {
    pw_thread_loop* loop = nullptr;
    pw_stream* stream = nullptr;
    spa_hook listener{};
    spa_source* timer = nullptr;
    uint32_t node = SPA_ID_INVALID;
};

// Runs on each process call. It fills one dequeued buffer and always queues it back; an unmapped
// buffer or one smaller than a frame goes back untouched, chunk included.
void Produce(void* data)
{
    auto* s = static_cast<Source*>(data);
    pw_buffer* b = pw_stream_dequeue_buffer(s->stream);
    if (!b)
        return;
    spa_data& d = b->buffer->datas[0];
    if (d.data && d.maxsize >= uint32_t(kStride * kHeight)) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        // Keeps the low 24 bits, so 16777221 ms becomes 5. Bits 16 to 23 go to red, which is p[2]
        // in BGRx order.
        const uint32_t ms = uint32_t(now.tv_sec * 1000 + now.tv_nsec / 1000000) & 0xFFFFFF;
        auto* bytes = static_cast<uint8_t*>(d.data);
        const std::lock_guard lock(g_screenMutex);
        // g_screen selects which of the two loops runs. In screen mode, until grim has first
        // succeeded, the inner condition skips every pixel, so the buffer is left as it was.
        for (int y = 0; g_screen && y < kHeight; ++y)
            for (int x = 0; x < kWidth && !g_screenRgb.empty(); ++x) {
                const uint8_t* from = g_screenRgb.data() + (size_t(y) * kWidth + x) * 3;
                uint8_t* p = bytes + y * kStride + x * 4;
                // grim's RGB bytes are swapped into B, G, R order with the pad byte zero.
                p[0] = from[2], p[1] = from[1], p[2] = from[0], p[3] = 0;
            }
        for (int y = 0; !g_screen && y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint8_t* p = bytes + y * kStride + x * 4;
                p[0] = uint8_t(ms), p[1] = uint8_t(ms >> 8), p[2] = uint8_t(ms >> 16), p[3] = 0;
            }
        // The chunk marks the whole padded frame as valid data.
        d.chunk->offset = 0;
        d.chunk->size = kStride * kHeight;
        d.chunk->stride = kStride;
        d.chunk->flags = 0;
    }
    pw_stream_queue_buffer(s->stream, b);
}

// Once a format is settled, asks for 4 buffers of one block each, sized for the padded frame and
// backed by memfd. MAP_BUFFERS then maps them so Produce can write through d.data.
void OnParamChanged(void* data, uint32_t id, const spa_pod* param)
{
    auto* s = static_cast<Source*>(data);
    if (!param || id != SPA_PARAM_Format)
        return;
    uint8_t buffer[256];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    const spa_pod* params[1];
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
        SPA_POD_Int(4), SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1), SPA_PARAM_BUFFERS_size,
        SPA_POD_Int(kStride * kHeight), SPA_PARAM_BUFFERS_stride, SPA_POD_Int(kStride),
        SPA_PARAM_BUFFERS_dataType, SPA_POD_CHOICE_FLAGS_Int(1 << SPA_DATA_MemFd)));
    pw_stream_update_params(s->stream, params, 1);
}

// Signals on every state change, so StartSource's wait wakes up and can recheck node.
void OnState(void* data, pw_stream_state, pw_stream_state state, const char*)
{
    auto* s = static_cast<Source*>(data);
    if (state == PW_STREAM_STATE_PAUSED || state == PW_STREAM_STATE_STREAMING)
        s->node = pw_stream_get_node_id(s->stream);
    pw_thread_loop_signal(s->loop, false);
}

void OnTimer(void* data, uint64_t)
{
    // The stream is the driver, so these timer ticks are what schedules each process call.
    pw_stream_trigger_process(static_cast<Source*>(data)->stream);
}

const pw_stream_events kEvents = [] {
    pw_stream_events events{};
    // The version field tells PipeWire which callbacks the table holds.
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = OnState;
    events.param_changed = OnParamChanged;
    events.process = Produce;
    return events;
}();

// Starts the source; its node id, or SPA_ID_INVALID.
uint32_t StartSource(Source& s)
{
    pw_init(nullptr, nullptr);
    s.loop = pw_thread_loop_new("fake-cast", nullptr);
    pw_thread_loop_lock(s.loop);
    // The lock taken before the thread starts keeps callbacks from running until setup is done;
    // the timed wait below releases it while waiting.
    pw_thread_loop_start(s.loop);
    pw_context* context = pw_context_new(pw_thread_loop_get_loop(s.loop), nullptr, 0);
    pw_core* core = pw_context_connect(context, nullptr, 0);
    // If the connection fails, the lock is released and the invalid id goes back to main, which
    // then exits.
    if (!core) {
        pw_thread_loop_unlock(s.loop);
        return SPA_ID_INVALID;
    }
    s.stream = pw_stream_new(core, "fake screen cast",
                             pw_properties_new(PW_KEY_MEDIA_CLASS, "Video/Source", PW_KEY_NODE_NAME,
                                               "fake-cast", nullptr));
    pw_stream_add_listener(s.stream, &s.listener, &kEvents, &s);
    uint8_t buffer[512];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    spa_rectangle size{uint32_t(kWidth), uint32_t(kHeight)};
    spa_fraction rate{30, 1};
    const spa_pod* params[1];
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
        SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
        SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_Id(SPA_VIDEO_FORMAT_BGRx), SPA_FORMAT_VIDEO_size, SPA_POD_Rectangle(&size),
        SPA_FORMAT_VIDEO_framerate, SPA_POD_Fraction(&rate)));
    // Connects as an output driver offering only BGRx at the current size and 30 frames a second.
    pw_stream_connect(
        s.stream, PW_DIRECTION_OUTPUT, PW_ID_ANY,
        static_cast<pw_stream_flags>(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS), params,
        1);
    s.timer = pw_loop_add_timer(pw_thread_loop_get_loop(s.loop), OnTimer, &s);
    // 33333333 ns is about 1/30 s, used for both the first tick and each later one.
    timespec first{0, 33333333}, every{0, 33333333};
    pw_loop_update_timer(pw_thread_loop_get_loop(s.loop), s.timer, &first, &every, false);
    // Waits at most 50 times, up to one second each, for OnState to record a node.
    for (int i = 0; i < 50 && s.node == SPA_ID_INVALID; ++i)
        pw_thread_loop_timed_wait(s.loop, 1);
    pw_thread_loop_unlock(s.loop);
    return s.node;
}

// One stream of the Start response: the node id and its properties, marshalled by the operators
// below as a D-Bus struct.
struct CastStream {
    uint node = 0;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& arg, const CastStream& s)
{
    arg.beginStructure();
    arg << s.node << s.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, CastStream& s)
{
    arg.beginStructure();
    arg >> s.node >> s.properties;
    arg.endStructure();
    return arg;
}

}  // namespace

Q_DECLARE_METATYPE(CastStream)

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");

void Say(const QString& line)
{
    // Flushing sends each line at once to a parent reading the pipe.
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class Session : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Session")
public slots:
    // Only reports the close; no session state is kept.
    void Close() { Say(QStringLiteral("closed")); }
};

class ScreenshotAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
    Q_PROPERTY(uint version READ Version)
public:
    explicit ScreenshotAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}
    uint Version() const { return 2; }

public slots:
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& options,
                               const QDBusMessage& message);
};

class ScreenCast : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.ScreenCast")
    Q_PROPERTY(uint AvailableCursorModes READ CursorModes)
    Q_PROPERTY(uint version READ Version)
public:
    uint32_t node = 0;
    uint CursorModes() const { return 3; }
    uint Version() const { return 4; }

public slots:
    // Every session shares the one m_session object, registered at a path built from the caller's
    // name and its session token.
    QDBusObjectPath CreateSession(const QVariantMap& options, const QDBusMessage& message)
    {
        const QString session = Path(QStringLiteral("session"), message,
                                     options.value("session_handle_token").toString());
        QDBusConnection::sessionBus().registerObject(session, &m_session,
                                                     QDBusConnection::ExportAllSlots);
        return Answer(message, options, {{QStringLiteral("session_handle"), session}});
    }
    QDBusObjectPath SelectSources(const QDBusObjectPath&, const QVariantMap& options,
                                  const QDBusMessage& message)
    {
        Say(QStringLiteral("types %1 multiple %2 cursor_mode %3")
                .arg(options.value("types").toUInt())
                .arg(options.value("multiple").toBool())
                .arg(options.value("cursor_mode").toUInt()));
        return Answer(message, options, {});
    }
    QDBusObjectPath Start(const QDBusObjectPath&, const QString&, const QVariantMap& options,
                          const QDBusMessage& message)
    {
        // Answers with a single stream, the PipeWire node, with source_type 1.
        const QList<CastStream> streams{{node, {{QStringLiteral("source_type"), 1u}}}};
        return Answer(message, options,
                      {{QStringLiteral("streams"), QVariant::fromValue(streams)}});
    }
    QDBusUnixFileDescriptor OpenPipeWireRemote(const QDBusObjectPath&, const QVariantMap&)
    {
        // Opens a new connection to $XDG_RUNTIME_DIR/pipewire-0 for the caller. A failed connect
        // is only reported; the descriptor is still returned.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = qgetenv("XDG_RUNTIME_DIR") + "/pipewire-0";
        // Copying one byte short leaves the zeroed last byte as the terminator, so an over-long
        // path is cut but terminated.
        std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) < 0)
            Say(QStringLiteral("cannot reach PipeWire"));
        // QDBusUnixFileDescriptor keeps a duplicate of fd, which is why closing ours right after
        // is needed.
        QDBusUnixFileDescriptor remote(fd);
        ::close(fd);
        return remote;
    }

private:
    // The caller's bus name without its leading ':' and with '.' as '_', so ":1.42" and token t
    // give /org/freedesktop/portal/desktop/request/1_42/t.
    static QString Path(const QString& kind, const QDBusMessage& message, const QString& token)
    {
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        return kPath + QLatin1Char('/') + kind + QLatin1Char('/') + sender + QLatin1Char('/') +
               token;
    }
    // The request's path, answered once the call has returned.
    static QDBusObjectPath Answer(const QDBusMessage& message, const QVariantMap& options,
                                  const QVariantMap& results)
    {
        const QString request =
            Path(QStringLiteral("request"), message, options.value("handle_token").toString());
        // The Response is sent 10 ms later from the event loop, after the reply carrying the path
        // has gone out, so a caller can subscribe to that path first; 0u marks success.
        QTimer::singleShot(10, [request, results] {
            QDBusMessage signal = QDBusMessage::createSignal(
                request, QStringLiteral("org.freedesktop.portal.Request"),
                QStringLiteral("Response"));
            signal << 0u << results;
            QDBusConnection::sessionBus().send(signal);
        });
        return QDBusObjectPath(request);
    }

    Session m_session;
    // Lets the adaptor answer through the private Answer.
    friend class ScreenshotAdaptor;
};

QDBusObjectPath ScreenshotAdaptor::Screenshot(const QString&, const QVariantMap& options,
                                              const QDBusMessage& message)
{
    // Files are numbered from 1 on each call (shot-1.png, shot-2.png) in $XDG_RUNTIME_DIR; grim
    // runs to completion before the answer is queued.
    static int taken = 0;
    const QString file = QDir(qEnvironmentVariable("XDG_RUNTIME_DIR"))
                             .filePath(QStringLiteral("shot-%1.png").arg(++taken));
    QProcess::execute(QStringLiteral("grim"), {file});
    return ScreenCast::Answer(message, options,
                              {{QStringLiteral("uri"), QUrl::fromLocalFile(file).toString()}});
}

}  // namespace

// The order matters here. The metatypes are registered before any Start reply, and "--screen" is
// parsed before the source starts, since kWidth and kHeight fix its format. The name is owned only
// once a node exists, so "ready" always comes with one.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qDBusRegisterMetaType<CastStream>();
    qDBusRegisterMetaType<QList<CastStream>>();
    const QStringList args = app.arguments();
    std::thread reader;
    if (args.size() > 2 && args[1] == QLatin1String("--screen")) {
        const QStringList size = args[2].split(QLatin1Char('x'));
        // For "--screen 1280x1024" this gives width 1280, height 1024 and stride 1280 * 4 + 32 =
        // 5152.
        kWidth = size.value(0).toInt(), kHeight = size.value(1).toInt(), kStride = kWidth * 4 + 32;
        g_screen = true;
        reader = std::thread(ReadScreenForever);
    }
    Source source;
    ScreenCast cast;
    // cast owns the adaptor as its parent, and ExportAdaptors publishes it on the same path.
    new ScreenshotAdaptor(&cast);
    cast.node = StartSource(source);
    if (cast.node == SPA_ID_INVALID) {
        Say(QStringLiteral("no PipeWire video source"));
        return 1;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(kPath, &cast,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties |
                                QDBusConnection::ExportAdaptors) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        Say(QStringLiteral("cannot own the portal's name"));
        return 1;
    }
    Say(QStringLiteral("ready, node %1").arg(cast.node));
    const int code = app.exec();
    // The reader stops after the event loop ends; the join waits out its current grim run.
    g_stop = true;
    if (reader.joinable())
        reader.join();
    return code;
}

#include "FakeScreenCastPortal.moc"
