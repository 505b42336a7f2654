#pragma once
#include <QWidget>

class QToolButton;

// The flat toolbar of four big buttons (Colorpick, Capture, Fontview,
// Trayicon), 56 x 55 each with 32 x 32 images in normal, hot and disabled sets
// (bitmaps 134, 133, 132). Each button carries its command id as "commandId".
class MainToolBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kToolBarId = 0xE800;

    explicit MainToolBar(QWidget* parent = nullptr);
    QToolButton* Button(int commandId) const;

signals:
    void command(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
