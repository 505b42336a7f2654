#pragma once
#include "base/Color.h"

// The colour spaces of CSS Color 4, from 8-bit sRGB, in double precision
// with the matrices the CSS definition gives (Lab on D50 by Bradford
// adaptation, OKLab from XYZ D65).

// One sRGB channel 0..255 without its transfer curve, 0..1.
double LinearChannel(int value);

struct LabValues {
    double l, a, b;
};
struct LchValues {
    double l, c, h;  // h in degrees, [0, 360)
};

LabValues RgbToLab(int red, int green, int blue);    // L 0..100
LabValues RgbToOklab(int red, int green, int blue);  // L 0..1
LchValues LabToLch(const LabValues& lab);

// HSL and HWB in tenths (of a degree, of a percent), rounded half away from
// zero by exact integer arithmetic; the hue is 0 for a grey.
struct TenthsTriple {
    int h, a, b;
};
TenthsTriple HslTenths(int red, int green, int blue);  // hue, saturation, lightness
TenthsTriple HwbTenths(int red, int green, int blue);  // hue, whiteness, blackness
// Whether red, green and blue are equal: no hue to speak of.
inline bool IsGrey(int red, int green, int blue) { return red == green && green == blue; }

// WCAG 2.x relative luminance 0..1, and the contrast ratio of two colours,
// the lighter over the darker, 1..21.
double RelativeLuminance(Color color);
double ContrastRatio(Color first, Color second);
