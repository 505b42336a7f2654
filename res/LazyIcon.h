#pragma once
// Icons whose pictures are read only when one is painted or asked for, and
// only at the size asked for. A program start used to decode every size and
// every scale of every icon it set (the window's, the tray's, the toolbar's)
// and keep them all, while a screen shows one scale.
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>

#include <functional>

// Makes the picture of `side` device pixels (one of the sizes the icon was
// given) for `mode`; a null pixmap when there is none.
using IconPictureMaker = std::function<QPixmap(int side, QIcon::Mode mode)>;

// A square icon drawn at `sides` (device pixels, smallest first). Asked for
// another size it takes the smallest side that covers it, else the largest,
// and scales it down to fit.
QIcon MakeLazyIcon(QList<int> sides, IconPictureMaker maker);
