#pragma once
#include "platform/DesktopPointerPick.h"

#include <memory>
#include <vector>

class PortalScreen;

// Picking on a frozen picture of the desktop: a full-screen window on every
// monitor shows the picture as it was and takes the pointer, the click and
// Esc. The windows cover the program's own, so they draw the magnifier
// themselves, beside the pointer.
class FrozenPointerPick : public DesktopPointerPick {
    Q_OBJECT
public:
    explicit FrozenPointerPick(PortalScreen& screen);
    ~FrozenPointerPick() override;

    bool Start() override;
    void Stop() override;
    // Until a card is given, the views draw a magnifier of their own.
    void ShowCard(const QImage& card, QPoint at) override;

    class View;
    // Called by the views.
    void PointerAt(QPoint screenPoint);
    void Finish(bool clicked);
    // An arrow key moves the point (Qt key; ten pixels with Shift): the
    // pointer stays where it is, the views mark the point.
    void StepPoint(int key, bool shift);

private:
    PortalScreen& m_screen;
    std::vector<std::unique_ptr<View>> m_views;
    QPoint m_point;
    bool m_finished = false;
};
