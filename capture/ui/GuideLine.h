#pragma once
#include <QColor>
#include <QWidget>

// A one-pixel line across the region capture area, filled with its colour.
class GuideLine : public QWidget {
    Q_OBJECT
public:
    explicit GuideLine(QWidget* parent);
    void SetColor(QColor color);
    QColor Color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color{0, 0, 0};
};
