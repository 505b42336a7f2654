/*
 * Keeps one shared set of window counters: each construction bumps the open count and title number
 * and steps the cascade, and closing the last window resets numbering and cascade.
 */
#include "capture/core/CaptureCounters.h"

#include "res/ArtworkIds.h"

void CaptureWindowCounters::OnConstruct()
{
    ++m_openCount;
    ++m_captureNumber;
    // With no windows closed, offsets run 16, 32, ... 320; the next step, 336, is past 335 and
    // wraps to 16.
    m_cascadeOffset += kCascadeStep;
    if (m_cascadeOffset > kCascadeWrap)
        m_cascadeOffset = kCascadeStep;
}

void CaptureWindowCounters::OnDestroy()
{
    if (m_openCount > 0)
        --m_openCount;
    if (m_openCount == 0) {
        m_captureNumber = 0;
        m_cascadeOffset = kCascadeStep;
    }
}

int CaptureWindowCounters::PlaceOffset(QSize screen)
{
    // E.g. a 1024 x 300 screen allows at most 100, so an offset of 112 restarts at 16.
    if (m_cascadeOffset > screen.width() - kScreenMargin ||
        m_cascadeOffset > screen.height() - kScreenMargin)
        m_cascadeOffset = kCascadeStep;
    return m_cascadeOffset;
}

int CaptureWindowCounters::SmallIconId() const
{
    constexpr int kIcons[3] = {art::kCaptureIcon2, art::kCaptureIcon3, art::kCaptureIcon1};
    return kIcons[m_openCount % 3];
}

CaptureWindowCounters& CaptureCounters()
{
    static CaptureWindowCounters counters;
    return counters;
}
