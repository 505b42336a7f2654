#include "image/JpegCoder.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <new>

namespace {

constexpr std::size_t kBufferBytes = std::size_t(64) << 10;
constexpr int kBandRows = 16;  // one row of 4:2:0 blocks

JpegOutput& OutputOf(j_compress_ptr info) { return *reinterpret_cast<JpegOutput*>(info->dest); }

// Hands the first `bytes` of the buffer to the file and starts it again. A
// failed write is only noted: coding goes on and the caller refuses the
// result.
void Pass(JpegOutput& out, std::size_t bytes)
{
    if (!out.failed && !out.file->Write(out.buffer.get(), bytes))
        out.failed = true;
    out.base.next_output_byte = out.buffer.get();
    out.base.free_in_buffer = kBufferBytes;
}

void InitFileOutput(j_compress_ptr info)
{
    JpegOutput& out = OutputOf(info);
    out.base.next_output_byte = out.buffer.get();
    out.base.free_in_buffer = kBufferBytes;
}

boolean EmptyFileOutput(j_compress_ptr info)
{
    Pass(OutputOf(info), kBufferBytes);  // libjpeg calls this with the whole buffer full
    return TRUE;
}

void TermFileOutput(j_compress_ptr info)
{
    JpegOutput& out = OutputOf(info);
    Pass(out, kBufferBytes - out.base.free_in_buffer);
}

// Memory: libjpeg writes on into the room after the bytes so far, which
// doubles when it is full; without memory, into scratch space, thrown away.
void GiveRoom(JpegOutput& out, std::size_t wanted)
{
    if (!out.outOfMemory && out.kept->Reserve(wanted)) {
        out.base.next_output_byte = out.kept->data() + out.kept->size();
        out.base.free_in_buffer = out.kept->capacity() - out.kept->size();
        return;
    }
    out.outOfMemory = true;
    out.base.next_output_byte = out.scratch;
    out.base.free_in_buffer = sizeof out.scratch;
}

void InitMemoryOutput(j_compress_ptr info)
{
    JpegOutput& out = OutputOf(info);
    out.kept->SetSize(0);
    GiveRoom(out, std::max(out.expected, kBufferBytes));
}

boolean EmptyMemoryOutput(j_compress_ptr info)
{
    JpegOutput& out = OutputOf(info);
    if (!out.outOfMemory)
        out.kept->SetSize(out.kept->capacity());
    GiveRoom(out, out.kept->capacity() * 2);
    return TRUE;
}

void TermMemoryOutput(j_compress_ptr info)
{
    JpegOutput& out = OutputOf(info);
    if (!out.outOfMemory)
        out.kept->SetSize(out.kept->capacity() - out.base.free_in_buffer);
}

// Halves away from zero, as the density was always rounded.
UINT16 Density(int dotsPerMeter)
{
    return UINT16(std::clamp(int(std::lround(dotsPerMeter * 0.0254)), 1, 65535));
}

// Everything between setjmp and the last libjpeg call lives in the caller
// or in libjpeg's pools, so the jump back skips no destructor.
bool Compress(jpeg_compress_struct& info, JpegErrorManager& errors, const JpegPicture& picture,
              const JpegRun& run, const SaveOptions& options, JpegRowFeed& feed, JpegOutput& out,
              bool& cutShort)
{
    if (setjmp(errors.jump))
        return false;
    info.dest = &out.base;
    ConfigureJpeg(info, picture, run.rows, options);
    info.restart_interval = run.restartInterval;
    info.write_JFIF_header = run.beginsFile ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    if (run.beginsFile && picture.icc && !picture.icc->empty())
        jpeg_write_icc_profile(&info, picture.icc->data(), unsigned(picture.icc->size()));
    while (info.next_scanline < info.image_height) {
        JDIMENSION count = info.image_height - info.next_scanline;
        JSAMPARRAY rows = feed.Rows(run.firstRow + int(info.next_scanline), count);
        if (!rows) {
            cutShort = !feed.OutOfMemory();
            return false;
        }
        for (JDIMENSION done = 0; done < count;)
            done += jpeg_write_scanlines(&info, rows + done, count - done);
    }
    jpeg_finish_compress(&info);
    return true;
}

// Its own frame: the jump back from a failed jpeg_create_compress lands here.
bool Create(jpeg_compress_struct& info, JpegErrorManager& errors)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_create_compress(&info);
    return true;
}

}  // namespace

void ConfigureJpeg(jpeg_compress_struct& info, const JpegPicture& picture, int height,
                   const SaveOptions& options)
{
    info.image_width = JDIMENSION(picture.width);
    info.image_height = JDIMENSION(height);
    info.input_components = picture.components;
    info.in_color_space = picture.space;
    jpeg_set_defaults(&info);  // 4:2:0 chroma, the slow exact integer DCT: as cjpeg codes
    jpeg_set_quality(&info, options.jpegQuality, TRUE);
    if (options.progressive)
        jpeg_simple_progression(&info);
    info.density_unit = 1;  // dots per inch, from the picture's own resolution
    info.X_density = Density(picture.dotsPerMeterX);
    info.Y_density = Density(picture.dotsPerMeterY);
}

JpegBytes::~JpegBytes()
{
    if (m_data)
        munmap(m_data, m_capacity);
}

bool JpegBytes::Reserve(std::size_t capacity)
{
    if (capacity <= m_capacity)
        return true;
    constexpr std::size_t kPage = 4096;
    capacity = (capacity + kPage - 1) / kPage * kPage;
    void* larger = m_data ? mremap(m_data, m_capacity, capacity, MREMAP_MAYMOVE)
                          : mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                                 MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (larger == MAP_FAILED)
        return false;
    m_data = static_cast<std::uint8_t*>(larger);
    m_capacity = capacity;
    return true;
}

JpegOutput::JpegOutput(OutputFile& into) : file(&into), buffer(new JOCTET[kBufferBytes])
{
    base.init_destination = InitFileOutput;
    base.empty_output_buffer = EmptyFileOutput;
    base.term_destination = TermFileOutput;
}

JpegOutput::JpegOutput(JpegBytes& into, std::size_t expectedBytes)
    : kept(&into), expected(expectedBytes)
{
    base.init_destination = InitMemoryOutput;
    base.empty_output_buffer = EmptyMemoryOutput;
    base.term_destination = TermMemoryOutput;
}

JpegRowFeed::JpegRowFeed(const JpegPicture& picture) : m_picture(picture)
{
    if (!picture.whole.IsNull()) {
        m_pointers.resize(std::size_t(picture.height));
        for (int y = 0; y < picture.height; ++y)  // libjpeg only reads through these
            m_pointers[std::size_t(y)] = const_cast<JSAMPROW>(picture.whole.ConstLine(y));
        return;
    }
    m_band = Raster(picture.width, std::min(picture.height, kBandRows), picture.bandFormat);
    for (int y = 0; y < m_band.Height(); ++y)
        m_pointers.push_back(m_band.Line(y));
}

JSAMPARRAY JpegRowFeed::Rows(int first, JDIMENSION& count)
{
    if (!m_picture.read)
        return m_pointers.data() + first;
    count = std::min(count, JDIMENSION(m_pointers.size()));
    try {
        if ((*m_picture.read)(m_band, first, int(count)))
            return m_pointers.data();
    } catch (const std::bad_alloc&) {
        m_outOfMemory = true;
    }
    return nullptr;
}

JpegCompressor::JpegCompressor()
{
    m_info.err = jpeg_std_error(&m_errors.base);
    m_errors.base.error_exit = OnJpegError;
    m_errors.base.output_message = OnJpegMessage;
    m_made = Create(m_info, m_errors);
}

JpegCompressor::~JpegCompressor() { jpeg_destroy_compress(&m_info); }

JpegRunResult JpegCompressor::Run(const JpegPicture& picture, const JpegRun& run,
                                  const SaveOptions& options, JpegRowFeed& feed, JpegOutput& out)
{
    JpegRunResult result;
    if (m_made)
        result.coded =
            Compress(m_info, m_errors, picture, run, options, feed, out, result.cutShort);
    if (!result.coded) {
        jpeg_abort_compress(&m_info);  // back to where a run can start
        if (!result.cutShort)
            result.message = feed.OutOfMemory() ? "out of memory" : m_errors.message;
    } else if (out.outOfMemory) {
        result.coded = false;
        result.message = "out of memory";
    }
    return result;
}
