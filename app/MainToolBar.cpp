#include "app/MainToolBar.h"

#include "res/Artwork.h"
#include "res/ArtworkIds.h"
#include "res/LazyIcon.h"

#include <QAction>
#include <QIcon>
#include <QKeyEvent>
#include <QToolButton>

namespace {

struct ToolButtonInfo {
    MainCommand command;
    const char* text;
};

// Toolbar 135, in the order of the images in each strip.
constexpr ToolButtonInfo kButtons[] = {
    {MainCommand::ShowColorPick, "Colorpick"},
    {MainCommand::ShowCapture, "Capture"},
    {MainCommand::ShowFontView, "Fontview"},
    {MainCommand::MiniToTray, "Trayicon"},
};
static_assert(std::size(kButtons) == MainToolBar::kButtonCount);

constexpr int kButtonWidth = 56;
constexpr int kButtonHeight = 55;
constexpr int kImageSize = 32;
constexpr QRgb kMaskColor = qRgb(212, 208, 200);

// Button `index`'s picture, `side` device pixels square, cut from the strip
// drawn at that scale for the state: hot under the pointer, greyed when
// disabled. Made when a button is first painted at a scale.
QPixmap Cell(int index, int side, QIcon::Mode mode)
{
    const int strip = mode == QIcon::Active     ? art::kToolbarHot
                      : mode == QIcon::Disabled ? art::kToolbarDisabled
                                                : art::kToolbarNormal;
    const int scale = side / kImageSize;
    const QImage masked = ApplyMaskColor(LoadBitmapResource(strip, scale), kMaskColor);
    QImage cell = masked.copy(index * side, 0, side, side);
    cell.setDevicePixelRatio(1);
    return QPixmap::fromImage(cell);
}

QIcon ButtonIcon(int index)
{
    // Every scale the pictures are drawn at: the icon paints the one that
    // fits the screen's device pixel ratio.
    return MakeLazyIcon({kImageSize, kImageSize * 2, kImageSize * 3},
                        [index](int side, QIcon::Mode mode) { return Cell(index, side, mode); });
}

}  // namespace

MainToolBar::MainToolBar(const MainActionSet& actions, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("toolbar"));
    setProperty("controlId", kToolBarId);
    int x = 0;
    for (int i = 0; i < static_cast<int>(std::size(kButtons)); ++i) {
        const ToolButtonInfo& info = kButtons[i];
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(info.text));
        button->setText(QString::fromLatin1(info.text));
        button->setToolTip(QString::fromLatin1(info.text));
        button->setIcon(ButtonIcon(i));
        button->setIconSize(QSize(kImageSize, kImageSize));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        // Reached by Tab (not taken by a click); Space or Return gives its command.
        button->setFocusPolicy(Qt::TabFocus);
        button->installEventFilter(this);
        button->setGeometry(x, 0, kButtonWidth, kButtonHeight);
        x += kButtonWidth;
        QAction* action = ActionOf(actions, info.command);
        button->setEnabled(action->isEnabled());
        connect(action, &QAction::enabledChanged, button, &QToolButton::setEnabled);
        connect(button, &QToolButton::clicked, action, &QAction::trigger);
        m_buttons[static_cast<std::size_t>(i)] = button;
    }
}

bool MainToolBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat()) {
            if (auto* button = qobject_cast<QToolButton*>(watched)) {
                button->click();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

QToolButton* MainToolBar::Button(MainCommand command) const
{
    for (std::size_t i = 0; i < std::size(kButtons); ++i)
        if (kButtons[i].command == command)
            return m_buttons[i];
    return nullptr;
}
