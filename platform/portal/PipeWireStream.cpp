/*
 * Receives a PipeWire video stream over a descriptor from the desktop portal and keeps its newest
 * frame. The constructor builds the thread loop, context, core and stream, offers four raw formats
 * and starts the loop thread; the callbacks then run there with Impl as their data. OnParamChanged
 * records the negotiated format, OnProcess copies frames with it, and OnStateChanged records why
 * the stream stopped. Only newest, frames and problem are shared with the reader's thread, and
 * once the loop has started they are touched only under the mutex.
 */
#include "platform/portal/PipeWireStream.h"

#include "platform/portal/StreamFrame.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <pipewire/pipewire.h>
#include <spa/debug/types.h>
#include <spa/param/video/format-utils.h>
#include <spa/param/video/type-info.h>
#pragma GCC diagnostic pop

#include <unistd.h>

#include <mutex>
#include <optional>

struct PipeWireStream::Impl {
    pw_thread_loop* loop = nullptr;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    pw_stream* stream = nullptr;
    spa_hook streamListener{};
    spa_video_info_raw format{};
    // Empty for a format PixelsOf does not know; OnProcess then copies nothing but still returns
    // each buffer.
    std::optional<StreamPixels> pixels;

    mutable std::mutex mutex;  // guards what follows
    QImage newest;
    // Counts stored frames only: a buffer that yields a null image leaves it unchanged.
    long frames = 0;
    std::string problem;

    // Keeps the first reason; a later failure does not replace it.
    void Fail(std::string why)
    {
        const std::lock_guard lock(mutex);
        if (problem.empty())
            problem = std::move(why);
    }
};

namespace {

std::optional<StreamPixels> PixelsOf(spa_video_format format)
{
    switch (format) {
    case SPA_VIDEO_FORMAT_BGRx: return StreamPixels::BGRx;
    case SPA_VIDEO_FORMAT_BGRA: return StreamPixels::BGRA;
    case SPA_VIDEO_FORMAT_RGBx: return StreamPixels::RGBx;
    case SPA_VIDEO_FORMAT_RGBA: return StreamPixels::RGBA;
    default: return std::nullopt;
    }
}

// The old state is ignored; only ERROR and UNCONNECTED are recorded, and other states leave
// problem as it is.
void OnStateChanged(void* data, pw_stream_state, pw_stream_state state, const char* error)
{
    auto* m = static_cast<PipeWireStream::Impl*>(data);
    if (state == PW_STREAM_STATE_ERROR)
        m->Fail(std::string("the screen cast stream failed: ") +
                (error ? error : "no reason given"));
    else if (state == PW_STREAM_STATE_UNCONNECTED)
        m->Fail("the screen cast stream ended");
}

void OnParamChanged(void* data, uint32_t id, const spa_pod* param)
{
    auto* m = static_cast<PipeWireStream::Impl*>(data);
    if (!param || id != SPA_PARAM_Format)
        return;
    uint32_t mediaType = 0, mediaSubtype = 0;
    if (spa_format_parse(param, &mediaType, &mediaSubtype) < 0 ||
        mediaType != SPA_MEDIA_TYPE_video || mediaSubtype != SPA_MEDIA_SUBTYPE_raw)
        return;
    spa_video_info_raw format{};
    if (spa_format_video_raw_parse(param, &format) < 0)
        return;
    m->format = format;
    m->pixels = PixelsOf(format.format);
    // Frames in memory we can map; no GPU buffers.
    uint8_t buffer[256];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    const spa_pod* params[1];
    // Asks for buffers in plain or fd-backed memory, as a flags choice of 1 << type;
    // PW_STREAM_FLAG_MAP_BUFFERS at connect makes them readable through d.data.
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_dataType,
        SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd))));
    pw_stream_update_params(m->stream, params, 1);
}

void OnProcess(void* data)
{
    auto* m = static_cast<PipeWireStream::Impl*>(data);
    // Only the newest buffer matters: older ones go back at once.
    pw_buffer* newest = nullptr;
    // With buffers A, B and C waiting, A becomes newest and goes back when B comes, then B goes
    // back when C comes; only C is copied, and it too is queued back below.
    while (pw_buffer* b = pw_stream_dequeue_buffer(m->stream)) {
        if (newest)
            pw_stream_queue_buffer(m->stream, newest);
        newest = b;
    }
    if (!newest)
        return;
    const spa_buffer* buffer = newest->buffer;
    QImage frame;
    if (m->pixels && buffer && buffer->n_datas > 0 && buffer->datas[0].chunk) {
        const spa_data& d = buffer->datas[0];
        StreamChunk chunk;
        chunk.data = static_cast<const std::uint8_t*>(d.data);
        chunk.bufferSize = d.maxsize;
        chunk.offset = d.chunk->offset;
        chunk.size = d.chunk->size;
        chunk.stride = d.chunk->stride;
        chunk.corrupted = (d.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED) != 0;
        frame = CopyStreamFrame(chunk, int(m->format.size.width), int(m->format.size.height),
                                *m->pixels);
    }
    // Returned before the mutex is taken, so the producer never waits on a reader.
    pw_stream_queue_buffer(m->stream, newest);
    if (frame.isNull())
        return;
    const std::lock_guard lock(m->mutex);
    m->newest = std::move(frame);
    ++m->frames;
}

// Made once; the stream listener keeps a pointer to this table, so it must outlive every stream.
const pw_stream_events kStreamEvents = [] {
    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = OnStateChanged;
    events.param_changed = OnParamChanged;
    events.process = OnProcess;
    return events;
}();

}  // namespace

PipeWireStream::PipeWireStream(int fd, std::uint32_t node) : m(std::make_unique<Impl>())
{
    static const bool initialised = [] {
        pw_init(nullptr, nullptr);
        return true;
    }();
    (void)initialised;
    m->loop = pw_thread_loop_new("huelet-cast", nullptr);
    // The object owns fd, so it is closed here; the destructor returns at once on a null loop.
    if (!m->loop) {
        ::close(fd);
        m->problem = "PipeWire cannot start a thread for the screen cast";
        return;
    }
    pw_thread_loop_lock(m->loop);
    m->context = pw_context_new(pw_thread_loop_get_loop(m->loop), nullptr, 0);
    m->core = m->context ? pw_context_connect_fd(m->context, fd, nullptr, 0) : nullptr;
    if (!m->core) {
        if (!m->context)
            ::close(fd);
        m->problem = "PipeWire cannot be reached through the desktop portal's connection";
        pw_thread_loop_unlock(m->loop);
        return;
    }
    m->stream = pw_stream_new(m->core, "huelet zoomer",
                              pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                                                "Capture", PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    if (!m->stream) {
        m->problem = "PipeWire gives no stream for the screen cast";
        pw_thread_loop_unlock(m->loop);
        return;
    }
    pw_stream_add_listener(m->stream, &m->streamListener, &kStreamEvents, m.get());

    uint8_t buffer[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    // BGRx is the preferred format (the enum's first value is its default, hence BGRx twice and
    // the count 5); sizes range from 1 x 1 to 16384 x 16384 with 1280 x 1024 as default, and rates
    // from 0/1 to 1000/1 with 30/1.
    spa_rectangle size{1280, 1024}, smallest{1, 1}, largest{16384, 16384};
    spa_fraction rate{30, 1}, slowest{0, 1}, fastest{1000, 1};
    const spa_pod* params[1];
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
        SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
        SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_CHOICE_ENUM_Id(5, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx,
                               SPA_VIDEO_FORMAT_BGRA, SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA),
        SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&size, &smallest, &largest),
        SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&rate, &slowest, &fastest)));
    const int connected = pw_stream_connect(
        m->stream, PW_DIRECTION_INPUT, node,
        static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS),
        params, 1);
    // Set without the mutex: the loop thread has not started, so nothing else reads problem yet.
    if (connected < 0)
        m->problem = "the screen cast stream cannot be connected";
    pw_thread_loop_unlock(m->loop);
    // Once started, the loop thread may already call Fail, so this goes through it and keeps an
    // earlier reason.
    if (pw_thread_loop_start(m->loop) < 0)
        m->Fail("PipeWire cannot start a thread for the screen cast");
}

PipeWireStream::~PipeWireStream()
{
    if (!m->loop)
        return;
    // Stopping the loop first means no callback touches Impl while the stream, core, context and
    // loop are destroyed in reverse order of making.
    pw_thread_loop_stop(m->loop);
    if (m->stream)
        pw_stream_destroy(m->stream);
    if (m->core)
        pw_core_disconnect(m->core);
    if (m->context)
        pw_context_destroy(m->context);
    pw_thread_loop_destroy(m->loop);
}

// QImage is implicitly shared, so the returned copy is cheap and outlives a later replacement.
QImage PipeWireStream::Newest() const
{
    const std::lock_guard lock(m->mutex);
    return m->newest;
}

long PipeWireStream::Frames() const
{
    const std::lock_guard lock(m->mutex);
    return m->frames;
}

std::string PipeWireStream::Problem() const
{
    const std::lock_guard lock(m->mutex);
    return m->problem;
}
