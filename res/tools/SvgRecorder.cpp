/*
 * Records QPainter drawing as SVG text. SvgRecorder hands QPainter its SvgRecordEngine and reports
 * a square of m_size pixels at 96 dpi. The engine keeps the current pen, brush and transform from
 * updateState and appends one path element to its body for each drawPath or drawPolygon call.
 * Svg() wraps that body in an svg root whose width, height and viewBox all equal the size. Pixmaps
 * are dropped, and every number goes through Number.
 */
#include "res/tools/SvgRecorder.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <cmath>

namespace {

// For example, 2.500 becomes 2.5 and 100.000 becomes 100, because the '.' check stops the chopping
// before integer zeros are cut. The value -0.0004 is chopped to -0 and then returned as 0.
QString Number(double value)
{
    // Three decimals keep the file small and its bytes the same everywhere.
    QString text = QString::number(value, 'f', 3);
    while (text.contains(QLatin1Char('.')) &&
           (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString PathData(const QPainterPath& path)
{
    QString d;
    QPointF start;
    QPointF last;
    // A subpath that ends where it began was closed: say so, so that its
    // stroke joins there too.
    const auto closeIfBack = [&] {
        // The comparison is exact. closeSubpath adds a line back to the start, so M15 7.5 L11 4
        // L11 11 L15 7.5 gets its Z.
        if (!d.isEmpty() && last == start)
            d += QLatin1Char('Z');
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            closeIfBack();
            start = last = QPointF(e.x, e.y);
            d += QStringLiteral("M%1 %2").arg(Number(e.x), Number(e.y));
            break;
        case QPainterPath::LineToElement:
            d += QStringLiteral("L%1 %2").arg(Number(e.x), Number(e.y));
            last = QPointF(e.x, e.y);
            break;
        // Qt stores a cubic as a CurveToElement followed by two CurveToDataElements, the second
        // control point and then the end point, so both are read ahead and skipped by i += 2.
        case QPainterPath::CurveToElement: {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                     .arg(Number(e.x), Number(e.y), Number(c2.x), Number(c2.y), Number(end.x),
                          Number(end.y));
            last = QPointF(end.x, end.y);
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement: break;
        }
    }
    closeIfBack();
    return d;
}

QString Color(const QColor& color) { return color.name(QColor::HexRgb); }

}  // namespace

class SvgRecordEngine : public QPaintEngine {
public:
    SvgRecordEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only the pen, brush and transform are kept; other state changes, such as clipping or render
    // hints, leave no mark in the output.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
    }

    void drawPath(const QPainterPath& path) override
    {
        // Paths go out in device coordinates; the stroke width scales with
        // the transform (the icon scales uniformly).
        const QPainterPath mapped = m_transform.map(path);
        QString element = QStringLiteral("  <path d=\"%1\"").arg(PathData(mapped));
        if (path.fillRule() == Qt::WindingFill)
            element += QStringLiteral(" fill-rule=\"nonzero\"");
        // Only a solid brush gives a fill; a gradient or pattern brush is written as fill none.
        if (m_brush.style() == Qt::SolidPattern)
            element += QStringLiteral(" fill=\"%1\"").arg(Color(m_brush.color()));
        else
            element += QStringLiteral(" fill=\"none\"");
        if (m_pen.style() != Qt::NoPen) {
            // The square root of the determinant's magnitude is the uniform scale factor: after
            // p.scale(2, 2) the determinant is 4, so a 1-unit pen is written as stroke-width 2.
            const double scale = std::sqrt(std::abs(m_transform.determinant()));
            element += QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\" stroke-linejoin=\"%3\"")
                           .arg(Color(m_pen.color()), Number(m_pen.widthF() * scale),
                                m_pen.joinStyle() == Qt::RoundJoin ? QStringLiteral("round")
                                                                   : QStringLiteral("miter"));
        }
        m_body += element + QStringLiteral("/>\n");
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        if (mode != PolylineMode)
            path.closeSubpath();
        const QBrush brush = m_brush;
        // An open polyline must not be filled, so the brush is cleared for this one path and
        // restored afterwards.
        if (mode == PolylineMode)
            m_brush = Qt::NoBrush;
        drawPath(path);
        m_brush = brush;
    }

    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

    QString Body() const { return m_body; }

private:
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    QString m_body;
};

// The header only forward-declares the engine type, so the destructor is defaulted here, where
// that type is complete.
SvgRecorder::SvgRecorder(int size) : m_size(size), m_engine(std::make_unique<SvgRecordEngine>()) {}

SvgRecorder::~SvgRecorder() = default;

QPaintEngine* SvgRecorder::paintEngine() const { return m_engine.get(); }

int SvgRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
    case PdmHeight: return m_size;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
    default: return QPaintDevice::metric(metric);
    }
}

QString SvgRecorder::Svg() const
{
    // The first arg replaces every %1 with the size; the second then fills %2 with the recorded
    // paths.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
               "viewBox=\"0 0 %1 %1\">\n%2</svg>\n")
        .arg(m_size)
        .arg(m_engine->Body());
}
