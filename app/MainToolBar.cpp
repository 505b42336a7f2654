#include "app/MainToolBar.h"

#include "app/MainMenus.h"
#include "res/Artwork.h"

#include <QIcon>
#include <QToolButton>

namespace {

struct ToolButtonInfo {
    int command;
    const char* text;
};

// Toolbar 135, in the order of the images in each strip.
constexpr ToolButtonInfo kButtons[] = {
    {ID_COLORPICK, "Colorpick"},
    {ID_CAPTURE, "Capture"},
    {ID_FONTVIEW, "Fontview"},
    {ID_MINI_TO_TRAY, "Trayicon"},
};

constexpr int kButtonWidth = 56;
constexpr int kButtonHeight = 55;
constexpr int kImageSize = 32;
constexpr QRgb kMaskColor = qRgb(212, 208, 200);

// Image `index` of a strip drawn at `scale` (device pixels per logical one).
QPixmap Cell(const QImage& strip, int index, int scale)
{
    const int side = kImageSize * scale;
    QPixmap cell = QPixmap::fromImage(strip.copy(index * side, 0, side, side));
    cell.setDevicePixelRatio(scale);
    return cell;
}

// The three strips at one scale, masked.
struct ToolbarStrips {
    QImage normal, hot, disabled;
    explicit ToolbarStrips(int scale)
        : normal(ApplyMaskColor(LoadBitmapResource(134, scale), kMaskColor)),
          hot(ApplyMaskColor(LoadBitmapResource(133, scale), kMaskColor)),
          disabled(ApplyMaskColor(LoadBitmapResource(132, scale), kMaskColor))
    {
    }
};

QIcon ButtonIcon(int index)
{
    // Every scale the pictures are drawn at: the icon paints the one that
    // fits the screen's device pixel ratio.
    static const ToolbarStrips strips[] = {ToolbarStrips(1), ToolbarStrips(2), ToolbarStrips(3)};
    QIcon icon;
    for (int k = 0; k < 3; ++k) {
        const ToolbarStrips& s = strips[k];
        icon.addPixmap(Cell(s.normal, index, k + 1), QIcon::Normal);
        icon.addPixmap(Cell(s.hot, index, k + 1), QIcon::Active);
        icon.addPixmap(Cell(s.disabled, index, k + 1), QIcon::Disabled);
    }
    return icon;
}

}  // namespace

CMainToolBar::CMainToolBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("toolbar"));
    setProperty("controlId", kToolBarId);
    int x = 0;
    for (int i = 0; i < static_cast<int>(std::size(kButtons)); ++i) {
        const ToolButtonInfo& info = kButtons[i];
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(info.text));
        button->setProperty("commandId", info.command);
        button->setText(QString::fromLatin1(info.text));
        button->setToolTip(QString::fromLatin1(info.text));
        button->setIcon(ButtonIcon(i));
        button->setIconSize(QSize(kImageSize, kImageSize));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(x, 0, kButtonWidth, kButtonHeight);
        x += kButtonWidth;
        connect(button, &QToolButton::clicked, this, [this, id = info.command] { emit command(id); });
    }
}

QToolButton* CMainToolBar::Button(int commandId) const
{
    for (QToolButton* button : findChildren<QToolButton*>())
        if (button->property("commandId").toInt() == commandId)
            return button;
    return nullptr;
}
