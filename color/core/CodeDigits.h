#pragma once
// The one writer of the digits in every code text: plain decimals, two hex
// digits, and fixed places. Each returns the end of what it wrote.
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

inline char* PutText(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

inline char* PutUnsigned(char* out, std::uint32_t v)
{
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

// Upper-case, as every hex code here is written.
inline char* PutHexByte(char* out, int value)
{
    constexpr char kHexDigits[] = "0123456789ABCDEF";
    *out++ = kHexDigits[(value >> 4) & 0xF];
    *out++ = kHexDigits[value & 0xF];
    return out;
}

template <int Places>
inline constexpr std::uint32_t kUnit = 10u * kUnit<Places - 1>;
template <>
inline constexpr std::uint32_t kUnit<0> = 1u;

// `scaled` / 10^Places with every place written; no sign on zero. The
// places are constants and written without a loop: a million lines then take
// neither real divisions nor mispredicted branches.
template <int Places>
inline char* PutScaled(char* out, long scaled)
{
    *out = '-';  // kept only for a negative number, again without a branch
    out += scaled < 0;
    auto v = static_cast<std::uint32_t>(scaled < 0 ? -scaled : scaled);
    if constexpr (Places > 0) {
        // The places two at a time from a table of "00".."99".
        static constexpr auto kPairs = [] {
            std::array<char, 200> pairs{};
            for (int k = 0; k < 100; ++k) {
                pairs[static_cast<std::size_t>(2 * k)] = static_cast<char>('0' + k / 10);
                pairs[static_cast<std::size_t>(2 * k + 1)] = static_cast<char>('0' + k % 10);
            }
            return pairs;
        }();
        char digits[Places + 1];
        int k = Places;
        for (; k >= 2; k -= 2) {
            std::memcpy(digits + k - 2, kPairs.data() + 2 * (v % 100), 2);
            v /= 100;
        }
        if (k == 1) {
            digits[0] = static_cast<char>('0' + v % 10);
            v /= 10;
        }
        if (v < 1000) {
            // The whole part of every number here: its one to three digits
            // written as three and kept as many as it has; the point and
            // the places then overwrite whatever is left over.
            const auto pair = static_cast<std::size_t>(2 * (v % 100));
            const char whole[5] = {static_cast<char>('0' + v / 100), kPairs[pair], kPairs[pair + 1],
                                   '.', '.'};
            const int n = 1 + static_cast<int>(v >= 10) + static_cast<int>(v >= 100);
            std::memcpy(out, whole + 3 - n, 3);
            out += n;
        } else {
            out = PutUnsigned(out, v);
        }
        *out++ = '.';
        std::memcpy(out, digits, Places);
        return out + Places;
    } else {
        return PutUnsigned(out, v);
    }
}
