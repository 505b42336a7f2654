#pragma once
// Window places on Wayland, where only the compositor knows them: sway
// tells them through its IPC socket ($SWAYSOCK), Hyprland through
// `hyprctl`; other compositors tell no program. Private to platform/.
#include "platform/ScreenLayout.h"
#include "platform/TopLevelWindow.h"
#include "platform/wayland/CompositorWindows.h"

#include <optional>

#include <string>

namespace compositor {

// Why window places cannot be had in this session, in one line; empty when they can.
std::string WindowPlacesProblem();
// The visible windows, topmost first; empty when the compositor does not answer.
std::vector<WindowPlace> CurrentWindows();
// The topmost window at the device pixel `device` that is not one of this
// process's, its rectangle in device pixels: `layout` holds the outputs with
// their device pixels per layout pixel as scales.
std::optional<TopLevelWindow> WindowAt(QPoint device, const ScreenLayout& layout);
// Where the pointer is in the compositor's layout, where it tells any
// program (Hyprland); nullopt elsewhere (sway, river, labwc tell none).
std::optional<QPoint> PointerPosition();
// On sway, spreads the full-screen window of the process `pid` over every
// output; false where it cannot.
bool SwayFullScreenEverywhere(std::int64_t pid);

}  // namespace compositor
