#pragma once
#include "color/core/CodeStyle.h"

#include <QLabel>

// A colour code that copies itself to the clipboard when clicked: hand
// cursor, tooltip, exactly its text (leading blank included) as text.
class CColorCodeLabel : public QLabel {
    Q_OBJECT
public:
    explicit CColorCodeLabel(const QString& text, QWidget* parent = nullptr);

    // Stores `color` and shows it in the program-wide code style.
    void FormatColor(const Color& color);
    // Sets the program-wide code style and re-formats the stored colour.
    void SetCodeStyle(CodeStyle style);
    void SetCodeText(const QString& text);
    QString CodeText() const { return m_text; }
    void SetTipText(const QString& text);
    Color StoredColor() const { return m_color; }

signals:
    // The text went to the clipboard.
    void copied(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    Color m_color = 0x00FFFFFFu;
    QString m_text;
};
