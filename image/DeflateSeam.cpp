#include "image/DeflateSeam.h"

#include <array>
#include <memory>

#include <zlib.h>

namespace {

struct InflateEnd {
    void operator()(z_stream* z) const { inflateEnd(z); }
};

}  // namespace

std::size_t ReopenDeflateStream(std::uint8_t* stream, std::size_t length)
{
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK)
        return 0;
    const std::unique_ptr<z_stream, InflateEnd> end(&z);
    // zlib walks the blocks: with Z_BLOCK it stops after each block's
    // end-of-block code (data_type + 128; + 64 when that block was the
    // final one), data_type's low bits counting the bits of the last byte
    // taken that it has not read yet: there the next header begins, or
    // after the final block the padding.
    std::array<std::uint8_t, 65536> sink{};
    z.next_in = stream;
    z.avail_in = uInt(length);
    std::size_t header = 0;  // bit offset of the last block header met
    unsigned spare = 8;
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = sink.data();
        z.avail_out = uInt(sink.size());
        status = inflate(&z, Z_BLOCK);
        if (status != Z_OK || (z.data_type & 128) == 0)
            continue;
        const auto unread = unsigned(z.data_type & 63);
        if ((z.data_type & 64) != 0)
            spare = unread;
        else
            header = std::size_t(z.next_in - stream) * 8 - unread;
    }
    if (status != Z_STREAM_END || z.avail_in != 0 || spare > 7 || header / 8 >= length ||
        (stream[header / 8] >> (header % 8) & 1) == 0)
        return 0;
    stream[header / 8] &= std::uint8_t(~(1u << (header % 8)));
    // The empty stored block: its three-bit header (not final, stored: all
    // zero) goes into the spare bits when they hold it, else into one more
    // zero byte; its length and the length's complement follow on the next
    // byte boundary.
    stream[length - 1] &= std::uint8_t((1u << (8 - spare)) - 1);
    std::size_t size = length;
    if (spare < 3)
        stream[size++] = 0;
    for (const std::uint8_t byte : {0x00, 0x00, 0xff, 0xff})
        stream[size++] = byte;
    return size;
}
