#pragma once
#include "platform/wayland/CompositorScreen.h"
#include "platform/portal/PortalScreenCast.h"
#include "platform/portal/PortalScreenshot.h"

#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <string>

// The screen where the compositor offers no live reads (GNOME, KDE Plasma,
// COSMIC): a frozen picture of the desktop from the desktop portal, laid
// out on the outputs' device pixels as on the wlroots route. Reads
// take a new picture when the last is more than a moment old; a pick holds
// its picture from start to click, so what is picked is what was shown.
// Compositors without cursor planes draw the pointer into the picture,
// where it was when the pick started; nothing hides it, as the portal takes
// the picture as it is. Nothing can be drawn on such a desktop, so
// InvertOutline does nothing; the region area covers it full screen.
// While a live view is wanted and the desktop streams the screen (the
// portal's screen cast), reads come from the stream's newest frame instead.
// Window places come from the compositor where it tells them (sway,
// Hyprland), the pictures of them from the frozen picture.
class PortalScreen : public CompositorScreen {
public:
    using Shooter = std::function<PortalShot()>;
    using LiveStarter = std::function<std::unique_ptr<LiveView>()>;
    // The compositor's outputs: layout corners, device rects, device pixels
    // per layout pixel as scales; none where it cannot be asked.
    using OutputLister = std::function<std::vector<MonitorInfo>()>;
    // `take` gives the desktop's picture, `startLive` its live view and
    // `outputs` the outputs: the portal's and the compositor's unless a
    // test gives them.
    explicit PortalScreen(
        Shooter take = [] { return TakePortalScreenshot(); },
        LiveStarter startLive = StartPortalScreenCast, OutputLister outputs = CompositorOutputs);
    static std::vector<MonitorInfo> CompositorOutputs();

    std::string Problem() const override { return m_problem; }
    std::unique_ptr<DesktopPointerPick> MakePointerPick() override;
    void PlaceOverDesktop(QWidget& window, const QRect& logical) override;
    std::string StillPictureNote() const override;
    void WantLiveView(bool wanted) override;

    QSize Size() override;
    std::vector<MonitorInfo> Monitors() override;
    Color Pixel(int x, int y) override;
    QImage Grab(const QRect& rect) override;
    void InvertOutline(const QRect&, int) override {}
    void Flush() override {}

    // A new picture now; false when none came (Problem() says why).
    bool Refresh();
    // While held, reads keep the picture they have.
    void Hold(bool held) { m_held = held; }
    const QImage& Picture();

protected:
    // The outputs as the picture was laid out on them, scales included.
    ScreenLayout DeviceLayout() override;

private:
    void KeepFresh();
    // The live view's newest frame when it shows the whole desktop; else null.
    QImage LiveFrame() const;
    void SayLiveState();

    Shooter m_take;
    LiveStarter m_startLive;
    OutputLister m_outputs;
    std::vector<MonitorInfo> m_monitors;  // those of the picture; none when it fits no outputs
    std::unique_ptr<LiveView> m_live;
    QSize m_desktop;     // the size of the portal's screenshots
    int m_liveSaid = 0;  // 1 once the live view was reported, -1 its failure
    QImage m_picture;
    std::string m_problem;
    QElapsedTimer m_age;
    bool m_held = false;
    bool m_taking = false;
};
