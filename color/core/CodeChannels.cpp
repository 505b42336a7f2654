#include "color/core/CodeChannels.h"

#include "color/core/ColorSpace.h"

#include <array>
#include <cmath>
#include <cstring>
#include <cstdint>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

char* PutUnsigned(char* out, std::uint32_t v, int minDigits)
{
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 || n < minDigits);
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

template <int Places>
constexpr std::uint32_t kUnit = 10u * kUnit<Places - 1>;
template <>
constexpr std::uint32_t kUnit<0> = 1u;

// `scaled` / 10^Places with every place written; no sign on zero. The
// places are constants and written without a loop: a million lines then take
// neither real divisions nor mispredicted branches.
template <int Places>
char* PutScaled(char* out, long scaled)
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
            const char whole[5] = {static_cast<char>('0' + v / 100), kPairs[pair], kPairs[pair + 1], '.', '.'};
            const int n = 1 + static_cast<int>(v >= 10) + static_cast<int>(v >= 100);
            std::memcpy(out, whole + 3 - n, 3);
            out += n;
        } else {
            out = PutUnsigned(out, v, 1);
        }
        *out++ = '.';
        std::memcpy(out, digits, Places);
        return out + Places;
    } else {
        return PutUnsigned(out, v, 1);
    }
}

// Half away from zero, exactly: x - trunc(x) has no rounding error. Every
// value here is far inside the range of long.
template <int Places>
long RoundScaled(double value)
{
    const double x = value * kUnit<Places>;
    const long whole = static_cast<long>(x);
    const double rest = x - static_cast<double>(whole);
    // Without branches: which way a channel rounds is a coin toss.
    return whole + static_cast<long>(rest >= 0.5) - static_cast<long>(rest <= -0.5);
}

template <int Places>
char* PutFixed(char* out, double value)
{
    return PutScaled<Places>(out, RoundScaled<Places>(value));
}

// A hue to `Places`, [0, 360) after rounding; "0" when the chroma rounds to
// nothing at its own places.
template <int Places, int ChromaPlaces>
char* PutHue(char* out, double hue, double chroma)
{
    if (RoundScaled<ChromaPlaces>(chroma) == 0) {
        *out++ = '0';
        return out;
    }
    long scaled = RoundScaled<Places>(hue);
    if (scaled >= 360L * kUnit<Places>)
        scaled = 0;
    return PutScaled<Places>(out, scaled);
}

char* PutHueTenths(char* out, int tenths, bool grey)
{
    if (grey) {
        *out++ = '0';
        return out;
    }
    return PutScaled<1>(out, tenths);
}

char* PutHexByte(char* out, int value)
{
    *out++ = kHexDigits[(value >> 4) & 0xF];
    *out++ = kHexDigits[value & 0xF];
    return out;
}

}  // namespace

std::optional<CodeChannel> FindCodeChannel(std::string_view name)
{
    for (const auto& info : kCodeChannels)
        if (name == info.name)
            return info.channel;
    return std::nullopt;
}

void CodeValues::PrepareRun(CodeValues* run, std::size_t count, bool lab, bool lch, bool oklab, bool oklch)
{
    if (lab || lch)
        for (std::size_t k = 0; k < count; ++k)
            run[k].Lab();
    if (lch)
        for (std::size_t k = 0; k < count; ++k)
            run[k].Lch();
    if (oklab || oklch)
        for (std::size_t k = 0; k < count; ++k)
            run[k].Oklab();
    if (oklch)
        for (std::size_t k = 0; k < count; ++k)
            run[k].Oklch();
}

namespace {

// Inlined where the channel is a constant: the CSS styles' numbers are
// written without a jump through the switch.
[[gnu::always_inline]] inline char* PutChannel(char* out, CodeChannel channel, CodeValues& v)
{
    const int r = v.Red(), g = v.Green(), b = v.Blue();
    const bool grey = IsGrey(r, g, b);
    using C = CodeChannel;
    switch (channel) {
    case C::R: return PutUnsigned(out, static_cast<std::uint32_t>(r), 1);
    case C::G: return PutUnsigned(out, static_cast<std::uint32_t>(g), 1);
    case C::B: return PutUnsigned(out, static_cast<std::uint32_t>(b), 1);
    case C::Rx: return PutHexByte(out, r);
    case C::Gx: return PutHexByte(out, g);
    case C::Bx: return PutHexByte(out, b);
    case C::HsiH: return PutUnsigned(out, static_cast<std::uint32_t>(HsiTextValues(r, g, b).h), 1);
    case C::HsiS: return PutUnsigned(out, static_cast<std::uint32_t>(HsiTextValues(r, g, b).s), 1);
    case C::HsiI: return PutUnsigned(out, static_cast<std::uint32_t>(HsiTextValues(r, g, b).i), 1);
    case C::CmyC: return PutUnsigned(out, static_cast<std::uint32_t>(CmyTextValues(r, g, b).c), 1);
    case C::CmyM: return PutUnsigned(out, static_cast<std::uint32_t>(CmyTextValues(r, g, b).m), 1);
    case C::CmyY: return PutUnsigned(out, static_cast<std::uint32_t>(CmyTextValues(r, g, b).y), 1);
    case C::HslH: return PutHueTenths(out, HslTenths(r, g, b).h, grey);
    case C::HslS: return PutScaled<1>(out, HslTenths(r, g, b).a);
    case C::HslL: return PutScaled<1>(out, HslTenths(r, g, b).b);
    case C::HwbH: return PutHueTenths(out, HwbTenths(r, g, b).h, grey);
    case C::HwbW: return PutScaled<1>(out, HwbTenths(r, g, b).a);
    case C::HwbB: return PutScaled<1>(out, HwbTenths(r, g, b).b);
    case C::LabL: return PutFixed<2>(out, v.Lab().l);
    case C::LabA: return PutFixed<2>(out, v.Lab().a);
    case C::LabB: return PutFixed<2>(out, v.Lab().b);
    case C::LchL: return PutFixed<2>(out, v.Lch().l);
    case C::LchC: return PutFixed<2>(out, v.Lch().c);
    case C::LchH: return PutHue<2, 2>(out, v.Lch().h, v.Lch().c);
    case C::OkL: return PutFixed<4>(out, v.Oklab().l);
    case C::OkA: return PutFixed<4>(out, v.Oklab().a);
    case C::OkB: return PutFixed<4>(out, v.Oklab().b);
    case C::OkC: return PutFixed<4>(out, v.Oklch().c);
    case C::OkH: return PutHue<2, 4>(out, v.Oklch().h, v.Oklch().c);
    }
    return out;
}

template <CodeChannel A, CodeChannel B, CodeChannel C>
char* PutThree(char* out, CodeValues& v, bool percent)
{
    out = PutChannel(out, A, v);
    *out++ = ' ';
    out = PutChannel(out, B, v);
    *out = '%';
    out += percent;
    *out++ = ' ';
    out = PutChannel(out, C, v);
    *out = '%';
    return out + percent;
}

}  // namespace

char* PutCodeChannel(char* out, CodeChannel channel, CodeValues& values)
{
    return PutChannel(out, channel, values);
}

char* PutCssNumbers(char* out, CodeStyle style, CodeValues& v)
{
    using C = CodeChannel;
    switch (style) {
    case CodeStyleCss: return PutThree<C::R, C::G, C::B>(out, v, false);
    case CodeStyleHsl: return PutThree<C::HslH, C::HslS, C::HslL>(out, v, true);
    case CodeStyleHwb: return PutThree<C::HwbH, C::HwbW, C::HwbB>(out, v, true);
    case CodeStyleLab: return PutThree<C::LabL, C::LabA, C::LabB>(out, v, false);
    case CodeStyleLch: return PutThree<C::LchL, C::LchC, C::LchH>(out, v, false);
    case CodeStyleOklab: return PutThree<C::OkL, C::OkA, C::OkB>(out, v, false);
    case CodeStyleOklch: return PutThree<C::OkL, C::OkC, C::OkH>(out, v, false);
    default: return out;
    }
}
