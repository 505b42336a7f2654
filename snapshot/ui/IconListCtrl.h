#pragma once
#include <QTableWidget>

// The snapshot window's list: one row per icon of the snapshot, its name and
// its stored position, in a report view with grid lines, full-row single
// selection, movable column headers and dark grey text. It only sets up its
// own look; the snapshot window writes the rows.
class IconListView : public QTableWidget {
    Q_OBJECT
public:
    explicit IconListView(QWidget* parent = nullptr);

    static constexpr QRgb kTextColor = 0xFF464646;  // RGB(70, 70, 70)

    void DeleteAllItems();
    // Appends a row at `row` with `text` in column 0; the row index.
    int InsertItem(int row, const QString& text);
    void SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    int GetItemCount() const { return rowCount(); }
};
