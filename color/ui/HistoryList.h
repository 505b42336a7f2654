#pragma once
#include "base/Color.h"

#include <QWidget>

#include <vector>

// The colour history as swatches with their hex codes, one a row, most
// recent first. A left click chooses a colour, a right click asks to
// remove it; the owner decides.
class HistoryList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 20;
    static constexpr int kWidth = 176;

    explicit HistoryList(QWidget* parent = nullptr);

    void SetColors(const std::vector<Color>& colors);
    const std::vector<Color>& Colors() const { return m_colors; }
    // The row's rectangle, in the list's coordinates.
    QRect RowRect(int index) const;

signals:
    void chosen(int index);
    void removeAsked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::vector<Color> m_colors;
};
