#pragma once
// The strips of a JPEG coded on several threads go into the file in order,
// whichever finishes first: a finished strip is written as soon as every
// strip before it is, and its memory then takes a later strip's bytes, so
// that only the strips in flight hold memory and its pages are touched
// once, not once a strip.
#include "image/JpegCoder.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class JpegStripWriter {
public:
    // Strips of a picture `wholeHeight` rows tall, `count` in all, into `file`.
    JpegStripWriter(OutputFile& file, int count, int wholeHeight);

    // Memory for a strip's bytes: that of a strip already written, or new
    // (which may throw std::bad_alloc).
    std::unique_ptr<JpegBytes> Take();
    // Strip `index` is coded into `bytes` (a whole JPEG of its rows, as
    // libjpeg writes it): it goes into the file when its turn comes. The
    // first strip gives the file its headers, with the whole picture's
    // height; each after it follows the restart marker that ends the one
    // before, and the last is followed by the end of the image. False once
    // anything failed (Failure() says what), and the strips after it are
    // not wanted.
    bool Finish(int index, std::unique_ptr<JpegBytes> bytes);
    // Why the strips could not all be written; none while nothing failed.
    std::optional<std::string> Failure();

private:
    bool Write(int index, JpegBytes& bytes);

    OutputFile& m_file;
    const int m_wholeHeight;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<JpegBytes>> m_waiting;  // by strip, until its turn
    std::vector<std::unique_ptr<JpegBytes>> m_free;
    std::size_t m_next = 0;  // the strip whose turn it is
    bool m_failed = false;
    std::string m_failure;
};
