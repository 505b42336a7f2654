#pragma once
#include "app/MenuBarDialog.h"
#include "app/Picture.h"

#include <QPoint>
#include <QRect>

// The About box: a captionless window with a thin border showing picture
// 196. Dragged anywhere it moves; releasing the mouse (after a drag or a
// plain click) closes it; a right click opens the maker's web log and
// closes it.
class AboutDialog : public MenuBarDialog {
    Q_OBJECT
public:
    static constexpr int kWindowWidth = 332;
    static constexpr int kWindowHeight = 232;
    static constexpr int kPictureWidth = 330;
    static constexpr int kPictureHeight = 230;
    // Template 100 is 190 x 155 dialog units of client area.
    static constexpr int kTemplateWidth = 190 * 3 / 2;
    static constexpr int kTemplateHeight = 155 * 13 / 8;

    explicit AboutDialog(QWidget* parent = nullptr);

    // Where the box stands: the template's window centred in the work area,
    // then grown to its picture's size without moving.
    static QRect PlaceIn(const QRect& workArea);
    // The address a right click opens: the maker's web log, else the
    // README installed with the program.
    static QString BlogAddress();

    const ResourcePicture& Picture() const { return m_picture; }

signals:
    // The web log was asked for (the address handed to the desktop).
    void blogOpened(const QString& address);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void SetUpControls();
    void PostClose();

    ResourcePicture m_picture;
    bool m_dragging = false;
    QPoint m_grabOffset;
};
