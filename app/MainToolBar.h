#pragma once
#include "app/ActionMenu.h"

#include <QWidget>

class QToolButton;

// The flat toolbar of four big buttons (Colorpick, Capture, Fontview,
// Trayicon), 56 x 55 each with 32 x 32 images in normal, hot and disabled sets
// (bitmaps 134, 133, 132). A click runs its command's action, and the button
// is enabled while the action is.
class MainToolBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kToolBarId = 0xE800;
    static constexpr std::size_t kButtonCount = 4;

    MainToolBar(const MainActionSet& actions, QWidget* parent = nullptr);
    QToolButton* Button(MainCommand command) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QToolButton*, kButtonCount> m_buttons{};
};
