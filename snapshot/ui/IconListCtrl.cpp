/*
 * Wraps QTableWidget in a row-and-column interface: DeleteAllItems, InsertItem, SetItemText and
 * GetItemText. The kColumns table sets each column's header, width and alignment, and every cell
 * gets that alignment and kTextColor.
 */
#include "snapshot/ui/IconListCtrl.h"

#include "snapshot/core/SnapshotText.h"

#include <QHeaderView>

namespace {

struct ColumnSpec {
    const char* header;
    Qt::Alignment alignment;
    int width;
};

// Indexed by column: both the headers and each inserted cell take their alignment from here.
constexpr ColumnSpec kColumns[] = {
    {kIconNameHeader, Qt::AlignLeft | Qt::AlignVCenter, 160},
    {kIconPositionHeader, Qt::AlignCenter, 70},
};

}  // namespace

IconListView::IconListView(QWidget* parent) : QTableWidget(parent)
{
    setColumnCount(static_cast<int>(std::size(kColumns)));
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    // Row height is the font's line height plus 4 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    for (int k = 0; k < columnCount(); ++k) {
        auto* header = new QTableWidgetItem(QString::fromLatin1(kColumns[k].header));
        header->setTextAlignment(kColumns[k].alignment);
        setHorizontalHeaderItem(k, header);
        setColumnWidth(k, kColumns[k].width);
    }
    QPalette p = palette();
    p.setColor(QPalette::Text, QColor::fromRgb(kTextColor));
    setPalette(p);
}

void IconListView::DeleteAllItems()
{
    clearContents();
    setRowCount(0);
}

int IconListView::InsertItem(int row, const QString& text)
{
    // Out-of-range rows are clamped, so InsertItem(99) with 3 rows inserts at 3, a negative row
    // inserts at 0, and the row actually used is returned.
    row = std::clamp(row, 0, rowCount());
    insertRow(row);
    for (int k = 0; k < columnCount(); ++k) {
        // Every column gets an item, empty past the first, so SetItemText has a cell to write
        // into.
        auto* item = new QTableWidgetItem(k == 0 ? text : QString());
        item->setTextAlignment(kColumns[k].alignment);
        item->setForeground(QColor::fromRgb(kTextColor));
        setItem(row, k, item);
    }
    return row;
}

void IconListView::SetItemText(int row, int column, const QString& text)
{
    // A missing cell is ignored.
    if (QTableWidgetItem* cell = item(row, column))
        cell->setText(text);
}

QString IconListView::GetItemText(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    // A missing cell reads as an empty string.
    return cell ? cell->text() : QString();
}
