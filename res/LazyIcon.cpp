/*
 * Builds a QIcon whose engine makes each picture only when first asked, through the caller's
 * maker, and keeps it keyed by side and mode. MakeLazyIcon sorts and dedupes the sides before the
 * engine sees them, which BestSide relies on. pixmap picks the covering side, fetches it through
 * Picture and scales it to actualSize; paint calls pixmap at the device's pixel size and centres
 * the result.
 */
#include "res/LazyIcon.h"

#include <QIconEngine>
#include <QMap>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

class LazyIconEngine : public QIconEngine {
public:
    LazyIconEngine(QList<int> sides, IconPictureMaker maker)
        : m_sides(std::move(sides)), m_maker(std::move(maker))
    {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (m_sides.isEmpty() || size.isEmpty())
            return {};
        const int side = BestSide(size);
        QPixmap picture = Picture(side, mode);
        // A mode the maker has no picture for falls back to the Normal picture of the same side.
        if (picture.isNull() && mode != QIcon::Normal)
            picture = Picture(side, QIcon::Normal);
        // With sides 16, 32, 48, a 24x24 request makes the 32 picture and scales it to 24x24; a
        // 64x64 request gets the 48 picture unscaled, since fit never exceeds the side.
        const QSize fit = actualSize(size, mode, state);
        if (!picture.isNull() && picture.size() != fit)
            picture = picture.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return picture;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // The request is in device pixels, so a 16x16 rect at ratio 2 asks for 32x32, and setting
        // the ratio back makes that picture cover 16x16 logical pixels.
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        if (picture.isNull())
            return;
        picture.setDevicePixelRatio(ratio);
        const QSize shown = picture.deviceIndependentSize().toSize();
        painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2,
                                                          (rect.height() - shown.height()) / 2),
                                  shown),
                            picture);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        if (m_sides.isEmpty())
            return {};
        const int side = BestSide(size);
        return QSize(side, side).scaled(size.boundedTo(QSize(side, side)), Qt::KeepAspectRatio);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : m_sides)
            sizes.append(QSize(side, side));
        return sizes;
    }

    QIconEngine* clone() const override { return new LazyIconEngine(*this); }
    QString key() const override { return QStringLiteral("huelet-lazy"); }

private:
    // Needs m_sides sorted ascending, so the first side at least as large as the request is the
    // smallest that covers it.
    int BestSide(const QSize& size) const
    {
        const int wanted = std::max(size.width(), size.height());
        const auto covering =
            std::find_if(m_sides.begin(), m_sides.end(), [wanted](int s) { return s >= wanted; });
        return covering != m_sides.end() ? *covering : m_sides.back();
    }

    QPixmap Picture(int side, QIcon::Mode mode)
    {
        const auto key = std::make_pair(side, int(mode));
        // Null pixmaps are cached too, so the maker is asked once per side and mode even when it
        // has nothing to give.
        const auto made = m_pictures.constFind(key);
        if (made != m_pictures.constEnd())
            return *made;
        const QPixmap picture = m_maker(side, mode);
        m_pictures.insert(key, picture);
        return picture;
    }

    QList<int> m_sides;
    IconPictureMaker m_maker;
    QMap<std::pair<int, int>, QPixmap> m_pictures;
};

}  // namespace

QIcon MakeLazyIcon(QList<int> sides, IconPictureMaker maker)
{
    std::sort(sides.begin(), sides.end());
    sides.erase(std::unique(sides.begin(), sides.end()), sides.end());
    // An empty list gives a null QIcon rather than an engine with no sizes.
    if (sides.isEmpty())
        return {};
    return QIcon(new LazyIconEngine(std::move(sides), std::move(maker)));
}
