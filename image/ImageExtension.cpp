// The file-name side of the format table: apart from the writers, so that
// telling a file's format links no codec library.
#include "image/ImageFormat.h"

#include <cstring>

std::string FileExtension(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot + 1);
}

const ImageFormatEntry* FindImageFormat(const std::string& extension)
{
    for (const auto& entry : kImageFormats) {
        const std::size_t n = std::strlen(entry.extension);
        if (extension.size() != n)
            continue;
        bool same = true;
        for (std::size_t i = 0; i < n && same; ++i) {
            const char c = extension[i];
            const char lower = (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
            same = lower == entry.extension[i];
        }
        if (same)
            return &entry;
    }
    return nullptr;
}
