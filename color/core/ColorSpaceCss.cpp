#include "color/core/ColorSpaceCss.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

using Matrix = double[3][3];

// Linear sRGB to XYZ D65, as CSS Color 4 writes it in fractions.
constexpr Matrix kSrgbToXyz = {
    {506752.0 / 1228815.0, 87881.0 / 245763.0, 12673.0 / 70218.0},
    {87098.0 / 409605.0, 175762.0 / 245763.0, 12673.0 / 175545.0},
    {7918.0 / 409605.0, 87881.0 / 737289.0, 1001167.0 / 1053270.0},
};
// Bradford adaptation D65 to D50.
constexpr Matrix kD65ToD50 = {
    {1.0479297925449969, 0.022946870601609652, -0.05019226628920524},
    {0.02962780877005599, 0.9904344267538799, -0.017073799063418826},
    {-0.009243040646204504, 0.015055191490298152, 0.7518742814281371},
};
constexpr double kD50White[3] = {0.3457 / 0.3585, 1.0, (1.0 - 0.3457 - 0.3585) / 0.3585};
// XYZ D65 to the cone responses of OKLab, and their cube roots to OKLab.
constexpr Matrix kXyzToLms = {
    {0.8190224379967030, 0.3619062600528904, -0.1288737815209879},
    {0.0329836539323885, 0.9292868615863434, 0.0361446663506424},
    {0.0481771893596242, 0.2642395317527308, 0.6335478284694309},
};
constexpr Matrix kLmsToOklab = {
    {0.2104542683093140, 0.7936177747023054, -0.0040720430116193},
    {1.9779985324311684, -2.4285922420485799, 0.4505937096174110},
    {0.0259040424655478, 0.7827717124575296, -0.8086757549230774},
};

struct Vec {
    double v[3];
};

Vec Apply(const Matrix& m, const Vec& x)
{
    Vec out{};
    for (int row = 0; row < 3; ++row)
        out.v[row] = m[row][0] * x.v[0] + m[row][1] * x.v[1] + m[row][2] * x.v[2];
    return out;
}

Vec LinearXyz(int red, int green, int blue)
{
    return Apply(kSrgbToXyz, {{LinearChannel(red), LinearChannel(green), LinearChannel(blue)}});
}

// The cube root by two Halley steps from a guess cut out of the exponent
// bits: to the last bit or so of the library's, at a fraction of its time (a
// million OKLab codes take three each).
double CubeRoot(double x)
{
    const double ax = std::fabs(x);
    if (!(ax > 1e-200) || !(ax < 1e200))
        return std::cbrt(x);  // zero, the tiny, the huge, and anything not finite
    double y = std::bit_cast<double>(std::bit_cast<std::uint64_t>(ax) / 3 + 0x2A9F7893782DA1CEull);
    for (int k = 0; k < 2; ++k) {
        const double y3 = y * y * y;
        y = y * (y3 + 2.0 * ax) / (2.0 * y3 + ax);
    }
    return std::copysign(y, x);
}

// atan2(y, x) in degrees to within 1e-7 of a degree: the series of atan
// after folding the angle into [0, 22.5] degrees, whose first left-out term
// is below 5e-10 radians.
double RoughAtanDegrees(double y, double x)
{
    const double ax = std::fabs(x), ay = std::fabs(y);
    if (ax == 0 && ay == 0)
        return 0;
    // The octant's choices as numbers, not branches: hues come in any order,
    // and a guessed branch that goes wrong costs more than the arithmetic.
    const double steep = ay > ax, left = x < 0, below = y < 0;
    const double lo = std::min(ax, ay), hi = std::max(ax, ay);
    constexpr double kTanEighthPi = 0.41421356237309503;
    // Past 22.5 degrees, atan(t) = 45 degrees + atan((t - 1) / (t + 1)):
    // one division either way.
    const double folded = lo > hi * kTanEighthPi;
    const double u = (lo - folded * hi) / (hi + folded * lo);
    // The sum of (-u^2)^n / (2n + 1) for n = 0..9, in pairs (Estrin's
    // scheme): a shallow chain rather than nine steps one after another.
    const double w = -(u * u), w2 = w * w, w4 = w2 * w2, w8 = w4 * w4;
    const double p0 = 1.0 + w * (1.0 / 3), p1 = 1.0 / 5 + w * (1.0 / 7),
                 p2 = 1.0 / 9 + w * (1.0 / 11), p3 = 1.0 / 13 + w * (1.0 / 15),
                 p4 = 1.0 / 17 + w * (1.0 / 19);
    const double series = (p0 + p1 * w2) + (p2 + p3 * w2) * w4 + p4 * w8;
    constexpr double pi = std::numbers::pi;
    double angle = u * series + folded * (pi / 4);
    angle = (1 - 2 * steep) * angle + steep * (pi / 2);
    angle = (1 - 2 * left) * angle + left * pi;
    return (1 - 2 * below) * angle * (180.0 / pi);
}

// Rounded (2n + d) / 2d for n >= 0, d > 0: n / d to the nearest, halves up.
int RoundedQuotient(int n, int d) { return (2 * n + d) / (2 * d); }

// Hue in tenths of a degree from the largest channel, [0, 3600).
int HueTenths(int red, int green, int blue)
{
    const int hi = std::max({red, green, blue});
    const int d = hi - std::min({red, green, blue});
    if (d == 0)
        return 0;
    int n = 0;
    if (hi == red)
        n = 600 * (green - blue) + (green < blue ? 3600 * d : 0);
    else if (hi == green)
        n = 600 * (blue - red) + 1200 * d;
    else
        n = 600 * (red - green) + 2400 * d;
    const int h = RoundedQuotient(n, d);
    return h == 3600 ? 0 : h;
}

}  // namespace

double LinearChannel(int value)
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int k = 0; k < 256; ++k) {
            const double c = k / 255.0;
            t[static_cast<std::size_t>(k)] =
                c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table[static_cast<std::size_t>(value & 0xFF)];
}

LabValues RgbToLab(int red, int green, int blue)
{
    const Vec xyz = Apply(kD65ToD50, LinearXyz(red, green, blue));
    constexpr double epsilon = 216.0 / 24389.0, kappa = 24389.0 / 27.0;
    double f[3];
    for (int k = 0; k < 3; ++k) {
        const double x = xyz.v[k] / kD50White[k];
        f[k] = x > epsilon ? CubeRoot(x) : (kappa * x + 16.0) / 116.0;
    }
    return {116.0 * f[1] - 16.0, 500.0 * (f[0] - f[1]), 200.0 * (f[1] - f[2])};
}

namespace {

// The cone responses are linear in the three channels: what each value of
// each channel adds to them, worked out once (a table of 18 KB).
struct LmsTables {
    Vec part[3][256];
};

const LmsTables& ChannelLms()
{
    static const LmsTables tables = [] {
        LmsTables t{};
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 256; ++k) {
                Vec rgb{{0, 0, 0}};
                rgb.v[c] = LinearChannel(k);
                t.part[c][k] = Apply(kXyzToLms, Apply(kSrgbToXyz, rgb));
            }
        return t;
    }();
    return tables;
}

}  // namespace

LabValues RgbToOklab(int red, int green, int blue)
{
    const LmsTables& t = ChannelLms();
    const Vec& r = t.part[0][red & 0xFF];
    const Vec& g = t.part[1][green & 0xFF];
    const Vec& b = t.part[2][blue & 0xFF];
    Vec lms{{r.v[0] + g.v[0] + b.v[0], r.v[1] + g.v[1] + b.v[1], r.v[2] + g.v[2] + b.v[2]}};
    for (double& v : lms.v)
        v = CubeRoot(v);
    const Vec lab = Apply(kLmsToOklab, lms);
    return {lab.v[0], lab.v[1], lab.v[2]};
}

LchValues LabToLch(const LabValues& lab)
{
    // The hue is printed to hundredths of a degree. The library's atan2 is
    // a third of the time of a whole OKLCH code, so the quick series stands
    // in for it wherever it cannot change those hundredths: everywhere but
    // within a millionth of a degree of a halfway point.
    double h = RoughAtanDegrees(lab.b, lab.a);
    h += static_cast<double>(h < 0) * 360.0;
    const double hundredths = h * 100.0;  // >= 0: the cast is the floor
    if (std::fabs(hundredths - static_cast<double>(static_cast<long>(hundredths)) - 0.5) < 1e-4) {
        h = std::atan2(lab.b, lab.a) * (180.0 / std::numbers::pi);
        if (h < 0)
            h += 360.0;
    }
    return {lab.l, std::sqrt(lab.a * lab.a + lab.b * lab.b), h >= 360.0 ? 0.0 : h};
}

TenthsTriple HslTenths(int red, int green, int blue)
{
    const int hi = std::max({red, green, blue}), lo = std::min({red, green, blue});
    const int d = hi - lo;
    // Lightness (hi + lo) / 510; saturation d / (255 - |hi + lo - 255|).
    const int spread = 255 - std::abs(hi + lo - 255);
    return {HueTenths(red, green, blue), d == 0 ? 0 : RoundedQuotient(d * 1000, spread),
            RoundedQuotient((hi + lo) * 100, 51)};
}

TenthsTriple HwbTenths(int red, int green, int blue)
{
    const int hi = std::max({red, green, blue}), lo = std::min({red, green, blue});
    return {HueTenths(red, green, blue), RoundedQuotient(lo * 1000, 255),
            RoundedQuotient((255 - hi) * 1000, 255)};
}

double RelativeLuminance(Color color)
{
    // WCAG's threshold 0.03928 and CSS's 0.04045 part no 8-bit value.
    return 0.2126 * LinearChannel(RedOf(color)) + 0.7152 * LinearChannel(GreenOf(color)) +
           0.0722 * LinearChannel(BlueOf(color));
}

double ContrastRatio(Color first, Color second)
{
    const double a = RelativeLuminance(first), b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
