#pragma once

// Colour-space conversions whose exact rounding the code texts depend on:
// named values are single precision, the expressions between them double.
void RgbToHsi(float r, float g, float b, float* h, float* s, float* i);
void RgbToCmy(float r, float g, float b, float* c, float* m, float* y);

// Channel 0..255 scaled to 0..1 as both conversions expect it.
float ScaleChannel(int value);

struct HsiText {
    int h, s, i;
};
struct CmyText {
    int c, m, y;
};
HsiText HsiTextValues(int red, int green, int blue);
CmyText CmyTextValues(int red, int green, int blue);
