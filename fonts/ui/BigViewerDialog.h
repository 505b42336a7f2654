#pragma once
#include "base/Color.h"

#include <QDialog>
#include <QRect>

class PreviewEdit;
class QLabel;
class QStatusBar;

// Where the last big viewer was when it closed, in screen coordinates; a
// rectangle at -500, -500 until the first one closes. Not kept between runs.
extern QRect g_rcBigViewer;

// The resizable window that shows the font panel's sample in a large edit,
// with a status bar naming the font and its size. The panel renders into it
// while it is open; its place and size are remembered until the program ends.
class BigViewerDialog : public QDialog {
    Q_OBJECT
public:
    BigViewerDialog(int* openFlag, QWidget* owner);
    ~BigViewerDialog() override;

    // Bit 0 takes `text`, bit 1 `back`; then the window is drawn again.
    void SetColors(const Color* text, const Color* back, unsigned which);
    void ShowFontName(const QString& faceName);
    void ShowFontSize(int points);
    void SetEditMargin(int margin);
    // Closes without asking the owner to take the sample back (it did).
    void CloseByOwner();

    PreviewEdit* Edit() const { return m_edit; }
    Color TextColor() const { return m_textColor; }
    Color BackColor() const { return m_backColor; }
    QLabel* NamePane() const { return m_namePane; }
    QLabel* SizePane() const { return m_sizePane; }
    QStatusBar* StatusBar() const { return m_statusBar; }

signals:
    // The window's own close button: the owner runs its closing transition.
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override {}

private:
    void PlaceAtStart();

    Color m_textColor = 0;
    Color m_backColor = 0xFFFFFF;
    int* m_openFlag;
    bool m_closingByOwner = false;
    PreviewEdit* m_edit = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_namePane = nullptr;
    QLabel* m_sizePane = nullptr;
};
