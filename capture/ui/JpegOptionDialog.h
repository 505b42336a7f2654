#pragma once
#include <QDialog>

class NumericEdit;
class QRadioButton;

// "Jpeg Option": baseline or progressive coding and a quality of 0 to 100,
// asked before each JPEG save; it starts at Baseline and 100 every time.
class JpegOptionDialog : public QDialog {
    Q_OBJECT
public:
    explicit JpegOptionDialog(QWidget* parent = nullptr);

    // 0 Baseline, 1 Progressive.
    int Coding() const;
    int Quality() const;
    NumericEdit* QualityEdit() const { return m_quality; }
    QRadioButton* Radio(int coding) const { return m_radios[coding]; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NumericEdit* m_quality;
    QRadioButton* m_radios[2];
    QRect m_frame;
};
