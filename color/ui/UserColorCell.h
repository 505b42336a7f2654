#pragma once
#include "color/core/UserColorSlot.h"

#include <QWidget>

// One user colour slot as a 20 x 17 cell: grey frame, or the selection
// colour when it is the selected cell; a white ring; the colour inside. Tab
// reaches it and Space or Return selects it, as a click does.
class UserColorCell : public QWidget, public SlotCellView {
    Q_OBJECT
public:
    // `templatePos` is the cell's place in the panel before the one-pixel
    // shift up and left that every cell makes.
    UserColorCell(QPoint templatePos, QWidget* parent);

    void SetColor(const Color& color, int redraw) override;
    void SetSlotState(int number, std::optional<Color> color) override;
    Color GetColor() const { return m_color; }

    // Whether this is the panel's selected cell, framed in `frame`.
    void SetSelected(bool selected, Color frame);
    bool IsSelected() const { return m_selected; }
    Color SelectionColor() const { return m_selectionColor; }

signals:
    void clicked();
    void rightPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Color m_color = kEmptySlotLook;
    bool m_selected = false;
    Color m_selectionColor = MakeColor(0, 0, 200);
};
