#pragma once
// The class-wide counters of the captured-image windows: how many are open,
// the number in the next title, and where the next one cascades to.
#include <QSize>

class CaptureWindowCounters {
public:
    static constexpr int kCascadeStep = 16;
    static constexpr int kCascadeWrap = 335;   // past this the cascade starts over
    static constexpr int kScreenMargin = 200;  // the cascade stays this far from the far edges
    static constexpr int kWarnAbove = 40;      // more open windows than this are warned about

    // A window was constructed.
    void OnConstruct();
    // A window went away; the last one restarts the numbers and the cascade.
    void OnDestroy();
    // The offset the window being set up takes on a screen of `screen`: the
    // cascade starts over when it would come too near the right or bottom.
    int PlaceOffset(QSize screen);
    // The small icon by the open count: 0 -> 208, 1 -> 209, 2 -> 207.
    int SmallIconId() const;
    bool TooManyOpen() const { return m_openCount > kWarnAbove; }

    int OpenCount() const { return m_openCount; }
    int CaptureNumber() const { return m_captureNumber; }
    int CascadeOffset() const { return m_cascadeOffset; }

private:
    int m_openCount = 0;
    int m_captureNumber = 0;
    int m_cascadeOffset = 0;
};

// The counters every captured-image window of the process shares (UI thread only).
CaptureWindowCounters& CaptureCounters();
