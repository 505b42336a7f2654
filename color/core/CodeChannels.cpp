/*
 * Turns one colour into the text of single channels and of whole code styles. CodeValues keeps
 * each colour space once it has been worked out, and PrepareRun fills those spaces stage by stage
 * across a run of colours. PutChannel writes one channel at that space's precision: whole numbers
 * for RGB, HSI and CMY, tenths for HSL and HWB, two places for Lab and LCh, and four for Oklab,
 * with Oklch hue at two. For each kCodeStyles row a PutStyleRow is built at compile time, and
 * kStyleWriters looks these up by CodeStyleIndex. Output goes into the caller's buffer with no
 * bounds check.
 */
#include "color/core/CodeChannels.h"

#include "color/core/CodeDigits.h"
#include "color/core/ColorSpace.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>

namespace {

// Half away from zero, exactly: x - trunc(x) has no rounding error. Every
// value here is far inside the range of long.
template <int Places>
long RoundScaled(double value)
{
    const double x = value * kUnit<Places>;
    // The cast truncates toward zero, so rest has the same sign as x.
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
    // When the chroma rounds to zero at its own places, the hue is noise and "0" is printed
    // instead; for example an LCh chroma of 0.004 at two places gives hue "0".
    if (RoundScaled<ChromaPlaces>(chroma) == 0) {
        *out++ = '0';
        return out;
    }
    long scaled = RoundScaled<Places>(hue);
    // Rounding can reach the top of the range: 359.996 at two places becomes 360.00, which is
    // wrapped to 0 so the hue stays in [0, 360).
    if (scaled >= 360L * kUnit<Places>)
        scaled = 0;
    return PutScaled<Places>(out, scaled);
}

// HSL and HWB hues arrive already as whole tenths, so no rounding is needed here; greys print "0".
char* PutHueTenths(char* out, int tenths, bool grey)
{
    if (grey) {
        *out++ = '0';
        return out;
    }
    return PutScaled<1>(out, tenths);
}

}  // namespace

std::optional<CodeChannel> FindCodeChannel(std::string_view name)
{
    // A linear scan with exact, case-sensitive matching that returns the first hit; an unknown
    // name gives nullopt.
    for (const auto& info : kCodeChannels)
        if (name == info.name)
            return info.channel;
    return std::nullopt;
}

void CodeValues::PrepareRun(CodeValues* run, std::size_t count, bool lab, bool lch, bool oklab,
                            bool oklch)
{
    // Lab is also filled when only LCh is asked for, because Lch() builds on Lab(). Running this
    // loop first means the LCh loop finds Lab already kept. Oklab before Oklch follows the same
    // rule.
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
    // grey is worked out for every channel, and only the HSL and HWB hues use it.
    const bool grey = IsGrey(r, g, b);
    using C = CodeChannel;
    switch (channel) {
    case C::R: return PutUnsigned(out, static_cast<std::uint32_t>(r));
    case C::G: return PutUnsigned(out, static_cast<std::uint32_t>(g));
    case C::B: return PutUnsigned(out, static_cast<std::uint32_t>(b));
    case C::Rx: return PutHexByte(out, r);
    case C::Gx: return PutHexByte(out, g);
    case C::Bx: return PutHexByte(out, b);
    case C::HsiH: return PutUnsigned(out, static_cast<std::uint32_t>(v.Hsi().h));
    case C::HsiS: return PutUnsigned(out, static_cast<std::uint32_t>(v.Hsi().s));
    case C::HsiI: return PutUnsigned(out, static_cast<std::uint32_t>(v.Hsi().i));
    case C::CmyC: return PutUnsigned(out, static_cast<std::uint32_t>(v.Cmy().c));
    case C::CmyM: return PutUnsigned(out, static_cast<std::uint32_t>(v.Cmy().m));
    case C::CmyY: return PutUnsigned(out, static_cast<std::uint32_t>(v.Cmy().y));
    // HSL and HWB values are not kept in CodeValues; HslTenths and HwbTenths run again on each
    // call.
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
    // Reached only by a value outside the enum, and then nothing is written.
    return out;
}

// One row of the style table, its channels constants: each is written
// without a jump through the switch.
template <std::size_t Row>
char* PutStyleRow(char* out, CodeValues& v)
{
    // row is a constant, so each if constexpr below keeps or drops its separator or percent sign
    // per row at compile time.
    constexpr const CodeStyleInfo& row = kCodeStyles[Row];
    out = PutText(out, row.prefix);
    out = PutChannel(out, row.channels[0], v);
    if constexpr (row.separator != 0)
        *out++ = row.separator;
    out = PutChannel(out, row.channels[1], v);
    // A percent sign follows only the second and third channels, never the first.
    if constexpr (row.percent)
        *out++ = '%';
    if constexpr (row.separator != 0)
        *out++ = row.separator;
    out = PutChannel(out, row.channels[2], v);
    if constexpr (row.percent)
        *out++ = '%';
    return PutText(out, row.suffix);
}

using StyleWriter = char* (*)(char*, CodeValues&);

template <std::size_t... Rows>
constexpr std::array<StyleWriter, sizeof...(Rows)> MakeStyleWriters(std::index_sequence<Rows...>)
{
    return {&PutStyleRow<Rows>...};
}

// One writer per row, in table order, so a writer's index equals its row's position in
// kCodeStyles.
constexpr auto kStyleWriters = MakeStyleWriters(std::make_index_sequence<std::size(kCodeStyles)>{});

}  // namespace

char* PutCodeChannel(char* out, CodeChannel channel, CodeValues& values)
{
    return PutChannel(out, channel, values);
}

char* PutCodeStyle(char* out, CodeStyle style, CodeValues& values)
{
    // CodeStyleIndex must give the row's position in kCodeStyles; the index is not range-checked
    // here.
    return kStyleWriters[CodeStyleIndex(style)](out, values);
}

// out needs room for the style text plus the terminator; the length returned leaves the terminator
// out.
std::size_t FormatCodeText(CodeValues& values, CodeStyle style, char* out)
{
    char* p = PutCodeStyle(out, style, values);
    *p = '\0';
    return static_cast<std::size_t>(p - out);
}

std::size_t FormatCodeText(Color color, CodeStyle style, char* out)
{
    // A fresh CodeValues each call, so no space worked out for one call carries over to the next.
    CodeValues values(color);
    return FormatCodeText(values, style, out);
}
