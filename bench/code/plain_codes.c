/* The yardstick for `huelet code -`: a plain C program that reads the same
 * colours and prints the same six texts with printf, using the same
 * single/double arithmetic. */
#include <math.h>
#include <stdio.h>
#include <stdint.h>
#include <string.h>

static float from_bits(uint32_t bits)
{
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}

int main(void)
{
    /* Each constant is built from its bit pattern, so every build gets exactly the same float
       value. */
    const float k = from_bits(0x3B808081u), third = from_bits(0x3EAAAAABu);
    const float deg = from_bits(0x42652EE1u), hue = from_bits(0x3F355555u);
    char line[64];
    while (fgets(line, sizeof line, stdin)) {
        unsigned R, G, B;
        /* Only the first six hex digits of a line are read, two per channel: "ff8000" gives 255,
           128, 0. A line that does not parse is skipped. */
        if (sscanf(line, "%2x%2x%2x", &R, &G, &B) != 3)
            continue;
        float r = (float)(R * (double)k), g = (float)(G * (double)k), b = (float)(B * (double)k);
        float m = r < g ? (r < b ? r : b) : (g < b ? g : b);
        double sum = (double)r + g + b;
        float i = (float)(sum * third), h = 0, s = 0;
        /* Grey colours keep hue and saturation 0. For them den would be sqrt(0) = 0, and black
           would also make sum 0. */
        if (!(r == g && g == b)) {
            s = (float)(1.0 - (3.0 / sum) * m);
            float t = (float)((double)r - g);
            double num = (r - 0.5 * g) - 0.5 * b;
            double den = sqrt(((double)r - b) * ((double)g - b) + (double)t * t);
            double ratio = num / den;
            /* The clamp keeps rounding from pushing the ratio out of acos's domain, where it would
               return NaN. */
            ratio = ratio > 1 ? 1 : ratio < -1 ? -1 : ratio;
            double theta = acos(ratio) * deg;
            /* When blue exceeds green the angle is measured the other way round, as 360 − theta. */
            h = (float)(b > g ? 360.0 - theta : theta);
        }
        float c = (float)(1.0 - r), my = (float)(1.0 - g), y = (float)(1.0 - b);
        /* The (int) casts truncate rather than round, matching the arithmetic being compared. */
        printf(
            "#%02X%02X%02X\tRGB (%d,%d,%d)\t 0x%02X%02X%02X\t $%02X%02X%02X\tHSI (%d,%d,%d)\tCMY "
            "(%d,%d,%d)\n",
            R, G, B, R, G, B, R, G, B, R, G, B, (int)(h * (double)hue), (int)(s * 255.0),
            (int)(i * 255.0), (int)(c * 255.0), (int)(my * 255.0), (int)(y * 255.0));
    }
    return 0;
}
