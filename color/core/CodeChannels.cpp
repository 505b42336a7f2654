#include "color/core/CodeChannels.h"

#include "color/core/ColorSpace.h"

#include <cmath>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

char* PutUnsigned(char* out, unsigned long long v, int minDigits)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 || n < minDigits);
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

// `scaled` / 10^places with every place written; no sign on zero.
char* PutScaled(char* out, long long scaled, int places)
{
    if (scaled < 0)
        *out++ = '-';
    const unsigned long long v = scaled < 0 ? 0ull - static_cast<unsigned long long>(scaled)
                                            : static_cast<unsigned long long>(scaled);
    unsigned long long unit = 1;
    for (int k = 0; k < places; ++k)
        unit *= 10;
    out = PutUnsigned(out, v / unit, 1);
    if (places > 0) {
        *out++ = '.';
        out = PutUnsigned(out, v % unit, places);
    }
    return out;
}

long long RoundScaled(double value, int places)
{
    constexpr double kScale[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
    return std::llround(value * kScale[places]);  // half away from zero
}

char* PutFixed(char* out, double value, int places) { return PutScaled(out, RoundScaled(value, places), places); }

// A hue to `places`, [0, 360) after rounding; "0" when the chroma rounds to
// nothing at its own places.
char* PutHue(char* out, double hue, int places, double chroma, int chromaPlaces)
{
    if (RoundScaled(chroma, chromaPlaces) == 0) {
        *out++ = '0';
        return out;
    }
    long long scaled = RoundScaled(hue, places);
    if (scaled >= RoundScaled(360.0, places))
        scaled = 0;
    return PutScaled(out, scaled, places);
}

char* PutHueTenths(char* out, int tenths, bool grey)
{
    if (grey) {
        *out++ = '0';
        return out;
    }
    return PutScaled(out, tenths, 1);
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

const LabValues& CodeValues::Lab()
{
    if (!m_lab)
        m_lab = RgbToLab(Red(), Green(), Blue());
    return *m_lab;
}

const LchValues& CodeValues::Lch()
{
    if (!m_lch)
        m_lch = LabToLch(Lab());
    return *m_lch;
}

const LabValues& CodeValues::Oklab()
{
    if (!m_oklab)
        m_oklab = RgbToOklab(Red(), Green(), Blue());
    return *m_oklab;
}

const LchValues& CodeValues::Oklch()
{
    if (!m_oklch)
        m_oklch = LabToLch(Oklab());
    return *m_oklch;
}

char* PutCodeChannel(char* out, CodeChannel channel, CodeValues& v)
{
    const int r = v.Red(), g = v.Green(), b = v.Blue();
    const bool grey = IsGrey(r, g, b);
    using C = CodeChannel;
    switch (channel) {
    case C::R: return PutUnsigned(out, static_cast<unsigned>(r), 1);
    case C::G: return PutUnsigned(out, static_cast<unsigned>(g), 1);
    case C::B: return PutUnsigned(out, static_cast<unsigned>(b), 1);
    case C::Rx: return PutHexByte(out, r);
    case C::Gx: return PutHexByte(out, g);
    case C::Bx: return PutHexByte(out, b);
    case C::HsiH: return PutUnsigned(out, static_cast<unsigned>(HsiTextValues(r, g, b).h), 1);
    case C::HsiS: return PutUnsigned(out, static_cast<unsigned>(HsiTextValues(r, g, b).s), 1);
    case C::HsiI: return PutUnsigned(out, static_cast<unsigned>(HsiTextValues(r, g, b).i), 1);
    case C::CmyC: return PutUnsigned(out, static_cast<unsigned>(CmyTextValues(r, g, b).c), 1);
    case C::CmyM: return PutUnsigned(out, static_cast<unsigned>(CmyTextValues(r, g, b).m), 1);
    case C::CmyY: return PutUnsigned(out, static_cast<unsigned>(CmyTextValues(r, g, b).y), 1);
    case C::HslH: return PutHueTenths(out, HslTenths(r, g, b).h, grey);
    case C::HslS: return PutScaled(out, HslTenths(r, g, b).a, 1);
    case C::HslL: return PutScaled(out, HslTenths(r, g, b).b, 1);
    case C::HwbH: return PutHueTenths(out, HwbTenths(r, g, b).h, grey);
    case C::HwbW: return PutScaled(out, HwbTenths(r, g, b).a, 1);
    case C::HwbB: return PutScaled(out, HwbTenths(r, g, b).b, 1);
    case C::LabL: return PutFixed(out, v.Lab().l, 2);
    case C::LabA: return PutFixed(out, v.Lab().a, 2);
    case C::LabB: return PutFixed(out, v.Lab().b, 2);
    case C::LchL: return PutFixed(out, v.Lch().l, 2);
    case C::LchC: return PutFixed(out, v.Lch().c, 2);
    case C::LchH: return PutHue(out, v.Lch().h, 2, v.Lch().c, 2);
    case C::OkL: return PutFixed(out, v.Oklab().l, 4);
    case C::OkA: return PutFixed(out, v.Oklab().a, 4);
    case C::OkB: return PutFixed(out, v.Oklab().b, 4);
    case C::OkC: return PutFixed(out, v.Oklch().c, 4);
    case C::OkH: return PutHue(out, v.Oklch().h, 2, v.Oklch().c, 4);
    }
    return out;
}
