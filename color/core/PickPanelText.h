#pragma once
#include "base/Color.h"

#include <QString>

#include <optional>

// Texts and small rules of the colour pick panel that need no window.

// "X{%4d} Y{%4d}": each coordinate right-aligned in four characters.
QString CoordinatesText(int x, int y);
// "%dx   ": the factor, "x" and three blanks.
QString ZoomLabelText(int factor);

// What a screen reader says of the panel's pictures: "Colour slot 3, #123456"
// or "Colour slot 3, empty"; "Current colour #123456".
QString SlotAccessibleName(int number, std::optional<Color> color);
QString WellAccessibleName(Color color);

// The colour of the selected cell's frame cycles blue, green, red, one step
// per click on any cell.
class SelectionColorCycle {
public:
    Color Current() const { return m_color; }
    // Advances for one click and returns the new frame colour.
    Color Click();

private:
    Color m_color = MakeColor(0, 0, 200);
    int m_clicks = 0;
};

// Index of "no slot selected".
inline constexpr int kNoSlot = 10;
inline constexpr int kSlotCount = 10;
