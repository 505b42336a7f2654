#pragma once
// The capture panel's one-line status texts (each starts with two blanks).
#include <string_view>

inline constexpr std::string_view kCaptureIdleText = "  Start Capture Icons";

struct CaptureHoverText {
    int buttonId;
    std::string_view text;
};

// By button id: User Custom, Full Screen, Zoomer, Desktop Icon.
inline constexpr CaptureHoverText kCaptureHoverTexts[] = {
    {1017, "  Region Capture Area"},
    {1025, "  Full Screen Capture"},
    {1060, "  Open Zoomer Window"},
    {1070, "  Snagshot Desktop Icons"},
};

// The text for a hovered button; empty for any other control.
constexpr std::string_view CaptureHoverTextFor(int buttonId)
{
    for (const CaptureHoverText& entry : kCaptureHoverTexts)
        if (entry.buttonId == buttonId)
            return entry.text;
    return {};
}
