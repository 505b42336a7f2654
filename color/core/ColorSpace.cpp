#include "color/core/ColorSpace.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// The constants are fixed by their bit patterns, not by decimal literals.
const float kChannelScale = std::bit_cast<float>(std::uint32_t{0x3B808081});  // 1/255
const float kOneThird = std::bit_cast<float>(std::uint32_t{0x3EAAAAAB});
const float kDegreesPerRadian = std::bit_cast<float>(std::uint32_t{0x42652EE1});
const float kHueToByte = std::bit_cast<float>(std::uint32_t{0x3F355555});  // just below 255/360

}  // namespace

float ScaleChannel(int value)
{
    return static_cast<float>(static_cast<double>(value) * static_cast<double>(kChannelScale));
}

void RgbToHsi(float r, float g, float b, float* h, float* s, float* i)
{
    const float m = std::min({r, g, b});
    const double sum = static_cast<double>(r) + g + b;
    *i = static_cast<float>(sum * static_cast<double>(kOneThird));
    if (r == g && g == b) {
        *h = 0.0f;
        *s = 0.0f;
        return;
    }
    *s = static_cast<float>(1.0 - (3.0 / sum) * m);
    const float t = static_cast<float>(static_cast<double>(r) - g);
    const double num = (r - 0.5 * g) - 0.5 * b;
    const double den = std::sqrt((static_cast<double>(r) - b) * (static_cast<double>(g) - b) +
                                 static_cast<double>(t) * t);
    // t is rounded to single precision while num is not, so for g == b the
    // ratio can land a hair outside [-1, 1]; arccos would then give NaN and
    // the text a garbage hue. Clamp to the hue the colour plainly has.
    const double ratio = std::clamp(num / den, -1.0, 1.0);
    const double theta = std::acos(ratio) * static_cast<double>(kDegreesPerRadian);
    *h = static_cast<float>(b > g ? 360.0 - theta : theta);
}

void RgbToCmy(float r, float g, float b, float* c, float* m, float* y)
{
    *c = static_cast<float>(1.0 - r);
    *m = static_cast<float>(1.0 - g);
    *y = static_cast<float>(1.0 - b);
}

HsiText HsiTextValues(int red, int green, int blue)
{
    float h = 0, s = 0, i = 0;
    RgbToHsi(ScaleChannel(red), ScaleChannel(green), ScaleChannel(blue), &h, &s, &i);
    return {static_cast<int>(static_cast<double>(h) * static_cast<double>(kHueToByte)),
            static_cast<int>(static_cast<double>(s) * 255.0),
            static_cast<int>(static_cast<double>(i) * 255.0)};
}

CmyText CmyTextValues(int red, int green, int blue)
{
    float c = 0, m = 0, y = 0;
    RgbToCmy(ScaleChannel(red), ScaleChannel(green), ScaleChannel(blue), &c, &m, &y);
    return {static_cast<int>(static_cast<double>(c) * 255.0),
            static_cast<int>(static_cast<double>(m) * 255.0),
            static_cast<int>(static_cast<double>(y) * 255.0)};
}
