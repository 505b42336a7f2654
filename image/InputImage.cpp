/*
 * Turns a path into a decoded Raster. The input is opened, and its first kInputHeadBytes are
 * checked for a picture's signature. Then either a raw PPM streams straight into a picture, or the
 * whole input is read under a byte cap and handed to the codec its header names. ReadInputBytes
 * does the same read without decoding. Every failure reason starts with CannotReadText's path
 * prefix.
 */
#include "image/InputImage.h"

#include "base/ErrorText.h"
#include "image/ImageFormat.h"
#include "image/InputFile.h"
#include "image/PictureHeader.h"
#include "image/PictureReaders.h"
#include "image/PpmFile.h"

#include <algorithm>
#include <cerrno>

namespace {

std::string NotAPicture(const std::string& path)
{
    return CannotReadText(path, "not a BMP, PNG, JPEG, GIF or PPM picture");
}

// The rest of the input after `head`, at most `maxBytes` in all.
std::optional<std::vector<std::uint8_t>> ReadRest(InputFile& input, std::vector<std::uint8_t> bytes,
                                                  std::int64_t maxBytes, const std::string& path,
                                                  std::string* reason)
{
    const char* const tooLarge = "the file is larger than any picture allowed";
    // A regular file's known size is refused before any read. A pipe's Size is -1, so it passes
    // here and is caught by the check after reading.
    if (input.Size() > maxBytes) {
        *reason = CannotReadText(path, tooLarge);
        return std::nullopt;
    }
    if (input.Size() > 0)
        bytes.reserve(std::size_t(input.Size()));
    // Asking for one byte past the cap shows whether the input is larger, instead of silently
    // cutting it off. With maxBytes 1000, 1001 bytes come back and are refused; an input of
    // exactly 1000 is kept. The limit counts the head bytes already held.
    if (!ReadUpTo(input, bytes, std::size_t(maxBytes) + 1)) {
        *reason = CannotReadText(path, ErrorText(errno));
        return std::nullopt;
    }
    if (std::int64_t(bytes.size()) > maxBytes) {
        *reason = CannotReadText(path, tooLarge);
        return std::nullopt;
    }
    return bytes;
}

// The first bytes, enough to tell the kind; nullopt with the reason when
// they are not a picture's.
std::optional<std::vector<std::uint8_t>> ReadHead(InputFile& input, const std::string& path,
                                                  std::string* reason)
{
    std::vector<std::uint8_t> head;
    if (!ReadUpTo(input, head, kInputHeadBytes)) {
        *reason = CannotReadText(path, ErrorText(errno));
        return std::nullopt;
    }
    // At most the first 16 bytes are judged here; the whole head is still returned for the rest of
    // the read.
    if (!ReadPictureHeader(std::span(head).first(std::min<std::size_t>(head.size(), 16)))) {
        *reason = NotAPicture(path);
        return std::nullopt;
    }
    return head;
}

}  // namespace

std::int64_t MaxInputBytes(std::int64_t maxPixels)
{
    // Six bytes a pixel plus 1 MiB of slack: maxPixels 1,000,000 allows 7,048,576 bytes.
    return maxPixels * 6 + (std::int64_t(1) << 20);
}

std::optional<std::vector<std::uint8_t>> ReadInputBytes(const std::string& path,
                                                        std::int64_t maxBytes, std::string* reason)
{
    InputFile input;
    if (!input.Open(path, reason))
        return std::nullopt;
    std::optional<std::vector<std::uint8_t>> head = ReadHead(input, path, reason);
    if (!head)
        return std::nullopt;
    // The head is moved in, so its bytes stay at the front of the result.
    return ReadRest(input, std::move(*head), maxBytes, path, reason);
}

Raster ReadInputImage(const std::string& path, std::string* reason, std::int64_t maxPixels)
{
    InputFile input;
    if (!input.Open(path, reason))
        return {};
    std::optional<std::vector<std::uint8_t>> head = ReadHead(input, path, reason);
    if (!head)
        return {};
    // A raw 8-bit PPM's pixels go straight from the input into the picture.
    if (IsRawPpm(*head)) {
        const ReadMore rest = [&input](std::uint8_t* out, std::size_t size) {
            return input.Read(out, size);
        };
        // A null raster carries ReadRawPpm's reason, which gets the path prefix here. When there
        // is no result at all, the input is read whole and decoded like any other.
        std::optional<Raster> ppm = ReadRawPpm(*head, rest, reason, maxPixels);
        if (ppm && ppm->IsNull())
            *reason = CannotReadText(path, *reason);
        if (ppm)
            return *ppm;
    }
    const std::optional<std::vector<std::uint8_t>> bytes =
        ReadRest(input, std::move(*head), MaxInputBytes(maxPixels), path, reason);
    if (!bytes)
        return {};
    return DecodeInputImage(*bytes, path, reason, maxPixels);
}

Raster DecodeInputImage(std::span<const std::uint8_t> bytes, const std::string& path,
                        std::string* reason, std::int64_t maxPixels)
{
    const std::optional<PictureHeader> header = ReadPictureHeader(bytes);
    if (!header) {
        *reason = NotAPicture(path);
        return {};
    }
    // A header whose data was cut off is refused before any codec runs.
    if (!header->complete) {
        *reason = CannotReadText(path, "the picture is cut short");
        return {};
    }
    // Written as a division so width times height cannot overflow. With maxPixels 100, a 10-wide,
    // 11-high picture fails because 10 > 100 / 11 = 9. A height of 0 skips the test and leaves the
    // size to the decoder.
    if (header->height > 0 && header->width > maxPixels / header->height) {
        *reason = CannotReadText(path, TooLargeText(header->width, header->height));
        return {};
    }
    // The header's kind must name a codec, or the input counts as no picture at all.
    const ImageCodec* codec = FindImageCodec(header->format);
    if (!codec) {
        *reason = NotAPicture(path);
        return {};
    }
    std::string why;
    Raster image = codec->decode(bytes, maxPixels, &why);
    if (image.IsNull()) {
        *reason = CannotReadText(path, why.empty() ? "the picture cannot be decoded" : why);
        return {};
    }
    return image;
}
