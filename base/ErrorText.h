#pragma once
// The C library's text for an errno value in the lower case of the
// program's messages ("no space left on device").
#include <QString>

#include <cstring>

inline QString ErrorText(int error)
{
    QString text = QString::fromLocal8Bit(std::strerror(error));
    if (!text.isEmpty() && text.size() > 1 && text[1].isLower())
        text[0] = text[0].toLower();
    return text;
}
