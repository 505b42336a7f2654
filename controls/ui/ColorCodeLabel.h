#pragma once
#include "base/Color.h"

#include <QLabel>

#include <functional>

// A colour code that copies itself to the clipboard when clicked: hand
// cursor, tooltip, exactly its text (leading blank included) as text. How a
// colour becomes text is its owner's business (SetFormatter). A text wider
// than the label is shown whole in a narrower cut or a smaller size of the
// label's font, never clipped.
class ColorCodeLabel : public QLabel {
    Q_OBJECT
public:
    using Formatter = std::function<QString(Color)>;

    explicit ColorCodeLabel(const QString& text, QWidget* parent = nullptr);

    // Stores `color` and shows it as the formatter writes it.
    void FormatColor(const Color& color);
    // A new way to write colours (the code style changed): the stored colour,
    // if any, is shown anew at once.
    void SetFormatter(Formatter formatter);
    void SetCodeText(const QString& text);
    QString CodeText() const { return m_text; }
    void SetTipText(const QString& text);

signals:
    // The text went to the clipboard.
    void copied(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Copy();
    void FitText();
    int TextRoom(const QFont& font) const;

    Formatter m_formatter;
    Color m_color = 0x00FFFFFFu;
    bool m_hasColor = false;
    QString m_text;
    QFont m_baseFont;  // the font before a text had to be fitted
    bool m_baseWasSet = false;
    bool m_fitted = false;
};
