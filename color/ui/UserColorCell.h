#pragma once
#include "color/core/UserColorSlot.h"

#include <QWidget>

// One user colour slot as a 20 x 17 cell: grey frame, or the selection
// colour when it is the selected cell; a white ring; the colour inside.
class CUserColorCell : public QWidget, public SlotCellView {
    Q_OBJECT
public:
    // `templatePos` is the cell's place in the panel before the one-pixel
    // shift up and left that every cell makes.
    CUserColorCell(QPoint templatePos, QWidget* parent);
    ~CUserColorCell() override;

    void SetColor(const Color& color, int redraw) override;
    Color GetColor() const { return m_color; }

    // The selected cell of the program (null for none) and its frame colour.
    static CUserColorCell* SelectedCell();
    static void SetSelectedCell(CUserColorCell* cell);
    static Color SelectionColor();
    static void SetSelectionColor(Color color);

signals:
    void clicked();
    void rightPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Color m_color = kEmptySlotLook;
};
