#pragma once
// The C library's text for an errno value in the lower case of the
// program's messages ("no space left on device").
#include <cctype>
#include <cstring>
#include <string>

inline std::string ErrorText(int error)
{
    std::string text = std::strerror(error);
    if (text.size() > 1 && std::islower(static_cast<unsigned char>(text[1])))
        text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}
