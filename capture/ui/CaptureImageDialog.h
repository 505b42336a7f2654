#pragma once
#include "controls/ui/ImageButtonTable.h"
#include "image/SaveOptions.h"

#include <QDialog>
#include <QImage>
#include <QRect>

#include <functional>
#include <optional>

class CaptureImageView;
class DialogStatusBar;
class ImageButton;

// One captured picture in its own window: the picture in a pane the user
// pans by dragging, Copy, Save, Exit and a button that shrinks the window.
// Any number may be open; they cascade over the screen, count themselves
// process-wide and hide and show with the main window.
class CaptureImageDialog : public QDialog {
    Q_OBJECT
public:
    // Control ids of the buttons.
    enum : int { ID_SMALL = 1034, ID_SAVE = 1028, ID_EXIT = 1029, ID_COPY = 1030 };
    static constexpr QSize kSmallSize{233, 230};
    static constexpr QSize kMinimumSize{233, 70};

    // Takes its own copy of `source`; the window deletes itself when closed.
    // `parent` (or its window) owns it: the window stays above its owner.
    CaptureImageDialog(const QImage& source, QWidget* parent);
    // Every new picture comes this way: shown above the program's other
    // windows and active.
    static CaptureImageDialog* Open(const QImage& source, QWidget* owner);
    ~CaptureImageDialog() override;

    void OnCopy();
    void OnSave();
    void OnExit();
    void OnSmallWindow();
    // Writes the picture to `path` by its extension (JPEG asks for its
    // options first). True when the file was written.
    bool SaveToFile(const QString& path);

    // Stand-ins for the modal choices, for tests and scripts: the save path
    // (empty: cancelled) and the JPEG options (nothing: cancelled).
    void SetSavePathChooser(std::function<QString()> chooser) { m_choosePath = std::move(chooser); }
    void SetJpegChooser(std::function<std::optional<SaveOptions>()> chooser)
    {
        m_chooseJpeg = std::move(chooser);
    }

    CaptureImageView* View() const { return m_view; }
    DialogStatusBar* StatusBar() const { return m_statusBar; }
    ImageButton* Button(int id) const;
    int CascadeOffset() const { return m_offset; }

    // The title, as the Part's format gives it.
    static QString TitleFor(int captureNumber);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // Exit, the title bar's close and the window manager's close request all
    // end here: the window goes (QDialog's own path would ask reject(), which
    // stays empty so that Esc never closes it).
    void closeEvent(QCloseEvent* event) override;
    void reject() override {}

private:
    void CreateButtons();
    void PlaceWindow(QSize image);
    QString AskSavePath();
    std::optional<SaveOptions> AskJpegOptions();
    QSize OuterToClient(QSize outer) const;
    QSize FitInWorkArea(QSize client, QSize frame) const;
    void FitToFrame();

    CaptureImageView* m_view;
    DialogStatusBar* m_statusBar;
    ImageButtonTable m_buttons;
    std::function<QString()> m_choosePath;
    std::function<std::optional<SaveOptions>()> m_chooseJpeg;
    int m_offset = 0;
    QRect m_workArea;
    bool m_fitPending = false;  // fitted by a guessed frame only
};
