/*
 * Looks up the format table by file extension or by numeric code.
 */
#include "capture/core/ImageFormat.h"

#include <cstring>

QString FileExtension(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the last '/' belongs to a directory, so 'v1.2/shot' has no extension, while
    // 'shot.' yields an empty one.
    if (dot < 0 || dot < slash)
        return {};
    return path.mid(dot + 1);
}

const ImageFormatEntry* FindImageFormat(const QString& extension)
{
    for (const auto& entry : kImageFormats) {
        const qsizetype n = static_cast<qsizetype>(std::strlen(entry.extension));
        if (extension.size() != n)
            continue;
        bool same = true;
        for (qsizetype i = 0; i < n && same; ++i) {
            const char16_t c = extension[i].unicode();
            // Only ASCII capitals of the given extension are lowered, so 'JPG' compares equal to
            // 'jpg'.
            const char16_t lower = (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
            same = lower == char16_t(entry.extension[i]);
        }
        if (same)
            return &entry;
    }
    return nullptr;
}

const ImageFormatEntry* FindImageFormatByCode(int code)
{
    // The none code is never looked up; otherwise the first entry with the code wins.
    if (code == kFormatCodeNone)
        return nullptr;
    for (const auto& entry : kImageFormats)
        if (entry.code == code)
            return &entry;
    return nullptr;
}
