#pragma once
// A large baseline JPEG coded in horizontal strips, each coded as a picture
// as tall as the strip, on several threads, each with a compressor that
// codes strip after strip (JpegStripWriter.h puts them together). A strip
// holds whole rows of MCUs and is one restart interval of the file: the
// first strip's headers (its frame header given the whole height, and a
// DRI) begin the file, then come the strips' entropy-coded data, each but
// the last followed by the next restart marker. DC prediction starts afresh
// at a restart as at the top of a picture, and a strip's data ends padded
// with 1-bits as data before a marker is, so the file holds the very
// coefficients of a coding in one piece: it decodes to the same pixels and
// only gains the DRI segment and two bytes a strip. It is also the file one
// compressor writes in one run with a restart interval as long as a strip.
#include "image/JpegCoder.h"
#include "image/WriteResult.h"

#include <string>

// How a picture is cut: strips of `rows` rows each (a multiple of the
// height of a row of MCUs), the last one what is left; `rows` 0 codes it in
// one piece.
struct JpegStripPlan {
    int rows = 0;
    int count = 1;
    unsigned restartInterval = 0;  // the MCUs of a whole strip
};

// The plan for `picture` with strips of `stripRows` rows (rounded down to
// whole rows of MCUs), or for kJpegStripsBySize as its size says. Only the
// picture decides, never the machine's cores, so that the same picture
// makes the same file anywhere. Small pictures, progressive files and
// optimised Huffman tables are coded in one piece, and so is a picture
// whose row of MCUs is more than a restart interval can count.
JpegStripPlan PlanJpegStrips(const JpegPicture& picture, const SaveOptions& options,
                             int stripRows = kJpegStripsBySize);

// The file at `path`, coded as `plan` says on `threads` threads at most,
// or (kJpegThreadsAll) on one a processor unless other work has held them
// all for a while: then a second thread costs its processor time and, as
// a new thread waits a whole scheduling period, holds the end of the save
// on the strip it took. One thread codes the strips in a single run of one
// compressor, a restart interval a strip, which makes the same file.
// Nothing is left at `path` unless every strip was coded.
inline constexpr int kJpegThreadsAll = 0;
WriteResult WriteJpegPicture(const JpegPicture& picture, const JpegStripPlan& plan,
                             const std::string& path, const SaveOptions& options,
                             int threads = kJpegThreadsAll);
