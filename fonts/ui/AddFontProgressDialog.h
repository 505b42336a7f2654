#pragma once
#include <QDialog>
#include <QImage>
#include <QTimer>

#include <vector>

class ImageButton;
class QLabel;

// The small window shown while a folder tree is scanned for font files: a
// looping animation, the path of the file being added in its status line,
// and Stop, which only raises the stop flag (the scan ends at its next entry
// and the font panel then closes this window). Slightly see-through where a
// compositor runs, and above other windows.
class AddFontProgressDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFrameCount = 29;
    static constexpr int kFrameMs = 166;  // 6 frames a second

    AddFontProgressDialog(int* stopFlag, QWidget* parent);

    QLabel* StatusLine() const { return m_status; }
    ImageButton* StopButton() const { return m_stop; }
    int CurrentFrame() const { return m_frame; }
    bool IsAnimating() const { return m_timer.isActive(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override {}

private:
    void ShowFrame(int frame);

    int* m_stopFlag;
    ImageButton* m_stop = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_animation = nullptr;
    std::vector<QImage> m_frames;
    QTimer m_timer;
    int m_frame = 0;
};
