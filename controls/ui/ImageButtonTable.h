#pragma once
// The picture buttons of a fixed-layout window or panel, made from a table:
// each row names a button's control id, its artwork and where it stands.
#include <QPoint>

#include <span>
#include <vector>

class ImageButton;
class QWidget;

struct ImageButtonPlace {
    int id;       // the control's id, also its "controlId" property
    int artwork;  // its strip (res/ArtworkIds.h); the button takes one image's size
    QPoint at;
    const char* tip = nullptr;  // its tool tip, if it has one
};

// The buttons of one table, made in the table's order (which is also Tab's)
// and found again by their ids.
class ImageButtonTable {
public:
    ImageButtonTable() = default;
    // One button per row of `places` (which outlives the table), a child of `parent`.
    ImageButtonTable(std::span<const ImageButtonPlace> places, QWidget* parent);

    // The button of `id`; nullptr where the table has none.
    ImageButton* Find(int id) const;
    // The rows, and the buttons in their order.
    std::span<const ImageButtonPlace> Places() const { return m_places; }
    const std::vector<ImageButton*>& Buttons() const { return m_buttons; }

private:
    std::span<const ImageButtonPlace> m_places;
    std::vector<ImageButton*> m_buttons;
};
