#pragma once
#include "base/Color.h"
#include "color/core/CodeStyle.h"

#include <QWidget>

class ColorCodeLabel;
class ColorPickPanel;
class ImageButton;

// The colour-code line under the colour pick panel: the Convert button, the
// hex label ("#RRGGBB") and the code-style label, both labels copying their
// text when clicked. The line owns the code style: it starts as RGB, the
// Convert menu changes it, nothing saves it.
class ColorCodeLine : public QWidget {
    Q_OBJECT
public:
    // Control ids; the Convert button's is also the command it stands for.
    enum : int { ID_HEX = 1000, ID_CODE = 1001, ID_CONVERT = 1068 };
    // Its place in the main window's client area.
    static constexpr QRect kRect{2, 268, 225, 20};

    explicit ColorCodeLine(QWidget* parent = nullptr);

    // Shows and formats what `panel` publishes, and is on screen while the
    // panel is, and a code copied by a click enters the panel's colour
    // history: the whole wiring between the two.
    void Follow(ColorPickPanel* panel);

    // Both labels show `color`.
    void ShowColor(Color color);
    // The code-style label writes its colour anew in `style`.
    void SetCodeStyle(CodeStyle style);
    CodeStyle Style() const { return m_style; }

    ColorCodeLabel* HexLabel() const { return m_hex; }
    ColorCodeLabel* CodeStyleLabel() const { return m_code; }
    ImageButton* ConvertButton() const { return m_convert; }

signals:
    // The Convert button was clicked: its owner opens the style menu.
    void convertClicked();

private:
    CodeStyle m_style = CodeStyleRgb;
    Color m_color = 0x00FFFFFFu;
    ImageButton* m_convert = nullptr;
    ColorCodeLabel* m_hex = nullptr;
    ColorCodeLabel* m_code = nullptr;
};
