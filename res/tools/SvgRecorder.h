#pragma once
#include <QPaintDevice>
#include <QString>

#include <memory>

class SvgRecordEngine;

// A paint device that keeps what is painted on it as SVG: filled and
// stroked paths in solid colours, which is all the program's icon is made
// of. Images and text are not recorded.
class SvgRecorder : public QPaintDevice {
public:
    explicit SvgRecorder(int size);
    ~SvgRecorder() override;

    QPaintEngine* paintEngine() const override;
    // The document, `size` x `size` user units.
    QString Svg() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int m_size;
    std::unique_ptr<SvgRecordEngine> m_engine;
};
