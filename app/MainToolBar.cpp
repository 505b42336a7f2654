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

QPixmap Cell(const QImage& strip, int index)
{
    return QPixmap::fromImage(strip.copy(index * kImageSize, 0, kImageSize, kImageSize));
}

QIcon ButtonIcon(int index)
{
    static const QImage normal = ApplyMaskColor(LoadBitmapResource(134), kMaskColor);
    static const QImage hot = ApplyMaskColor(LoadBitmapResource(133), kMaskColor);
    static const QImage disabled = ApplyMaskColor(LoadBitmapResource(132), kMaskColor);
    QIcon icon;
    icon.addPixmap(Cell(normal, index), QIcon::Normal);
    icon.addPixmap(Cell(hot, index), QIcon::Active);
    icon.addPixmap(Cell(disabled, index), QIcon::Disabled);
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
