/*
 * Tracks where the zoomer looks. When it follows the pointer, that is the pointer; otherwise it is
 * a point the user sets with StartAiming, AimAt and CancelAiming. Each of those returns at once
 * unless the aim state suits it.
 */
#include "color/core/ZoomerAim.h"

#include "color/core/ZoomerRules.h"

bool ZoomerAim::TickDraws(QPoint point, QPoint lastPoint, int period) const
{
    return !m_follows || ZoomerTickDraws(point, lastPoint, period);
}

void ZoomerAim::StartAiming()
{
    // A following zoomer never aims. A second start during an aim would overwrite the point that a
    // cancel restores.
    if (m_follows || m_aiming)
        return;
    m_aiming = true;
    m_before = m_point;
}

void ZoomerAim::AimAt(QPoint point, bool done)
{
    if (!m_aiming)
        return;
    m_point = point;
    if (done) {
        m_aiming = false;
        m_aimed = true;
    }
}

void ZoomerAim::CancelAiming()
{
    if (!m_aiming)
        return;
    m_aiming = false;
    // Restores the point saved by StartAiming; m_aimed keeps its value.
    m_point = m_before;
}

std::string ZoomerAimHint(const std::string& stillNote)
{
    std::string hint =
        "This desktop does not tell where the pointer is: click here, then click what to magnify";
    if (!stillNote.empty())
        hint += " (" + stillNote + ")";
    return hint;
}
