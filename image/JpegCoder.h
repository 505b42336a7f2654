#pragma once
// One libjpeg compressor's run over rows of a picture: the whole picture,
// or one horizontal strip of it coded as a picture of its own (JpegStrips.h).
#include "image/JpegFile.h"
#include "image/OutputFile.h"
#include "image/JpegErrors.h"
#include "image/Raster.h"
#include "image/SaveOptions.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

// A picture as libjpeg takes its rows: from a picture in memory, or read a
// band at a time by `read` into bands of `bandFormat`.
struct JpegPicture {
    int width = 0;
    int height = 0;
    J_COLOR_SPACE space = JCS_UNKNOWN;
    int components = 0;
    int dotsPerMeterX = kDefaultDotsPerMeter;
    int dotsPerMeterY = kDefaultDotsPerMeter;
    const std::vector<std::uint8_t>* icc = nullptr;  // null or empty: none
    Raster whole;                                    // the rows in memory, or null
    const JpegRowReader* read = nullptr;             // else where they come from
    PixelFormat bandFormat = PixelFormat::Invalid;
};

// The settings every coding of the picture shares, as cjpeg sets them.
void ConfigureJpeg(jpeg_compress_struct& info, const JpegPicture& picture, int height,
                   const SaveOptions& options);

// Bytes in pages mapped for them alone, grown by remapping: the pages are
// taken only as they are written (a page fault each, which on a virtual
// machine costs more than coding the bytes), growing copies nothing, and
// the heap that the compressors work in stays unbroken.
class JpegBytes {
public:
    JpegBytes() = default;
    ~JpegBytes();
    JpegBytes(const JpegBytes&) = delete;
    JpegBytes& operator=(const JpegBytes&) = delete;

    std::uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    void SetSize(std::size_t size) { m_size = size; }  // at most the capacity
    // Room for `capacity` bytes, those so far kept; false when it cannot be had.
    bool Reserve(std::size_t capacity);

private:
    std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

// Where a compressor's bytes go: into `file` as they come (through a
// buffer libjpeg fills), or into memory (`kept`), where libjpeg writes them
// itself.
struct JpegOutput {
    jpeg_destination_mgr base{};
    OutputFile* file = nullptr;
    JpegBytes* kept = nullptr;
    std::size_t expected = 0;  // a guess at the bytes kept in memory
    bool failed = false;       // a write failed: the file is not to be committed
    bool outOfMemory = false;  // `kept` could not grow
    // Left as the allocator gives it: libjpeg only writes into it.
    std::unique_ptr<JOCTET[]> buffer;
    JOCTET scratch[4096];  // where bytes go once memory has run out

    explicit JpegOutput(OutputFile& into);
    // Into `into`, from its start whatever it held.
    JpegOutput(JpegBytes& into, std::size_t expected);
    JpegOutput(const JpegOutput&) = delete;
    JpegOutput& operator=(const JpegOutput&) = delete;
};

// The rows one compressor codes, and how.
struct JpegRun {
    int firstRow = 0;
    int rows = 0;
    unsigned restartInterval = 0;  // MCUs; 0 for none
    bool beginsFile = true;        // writes the JFIF header and the colour profile
};

// A thread's way to the rows: pointers into the picture in memory, or a
// band of its own that the reader refills.
class JpegRowFeed {
public:
    explicit JpegRowFeed(const JpegPicture& picture);
    bool Ready() const { return !m_pointers.empty() || m_picture.height == 0; }
    // Up to `count` rows from `first` on (fewer when the band is smaller);
    // null when the reader failed or ran out of memory (OutOfMemory()).
    JSAMPARRAY Rows(int first, JDIMENSION& count);
    bool OutOfMemory() const { return m_outOfMemory; }

private:
    const JpegPicture& m_picture;
    Raster m_band;
    std::vector<JSAMPROW> m_pointers;
    bool m_outOfMemory = false;
};

// What became of one compressor's run.
struct JpegRunResult {
    bool coded = false;
    bool cutShort = false;  // the reader failed
    std::string message;    // libjpeg's complaint, or "out of memory"
};

// A libjpeg compressor kept for picture after picture (the strips one
// thread codes): it is made once, its tables and its memory manager stay,
// and each run takes its working memory afresh from the heap, where the
// run before left it.
class JpegCompressor {
public:
    JpegCompressor();
    ~JpegCompressor();
    JpegCompressor(const JpegCompressor&) = delete;
    JpegCompressor& operator=(const JpegCompressor&) = delete;

    // Codes `run`'s rows into `out`; after a failure the compressor is
    // ready for another run all the same.
    JpegRunResult Run(const JpegPicture& picture, const JpegRun& run, const SaveOptions& options,
                      JpegRowFeed& feed, JpegOutput& out);

private:
    JpegErrorManager m_errors{};
    jpeg_compress_struct m_info{};
    bool m_made = false;  // libjpeg could have its memory
};
