# Installs the Debian packages named in "$@" that are missing.
# As root through apt-get, else through sudo, else prints the line to run and fails.
ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local line="apt-get install -y --no-install-recommends ${missing[*]}"
    echo "Installing: ${missing[*]}" >&2
    if [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >&2 ||
            { apt-get update >&2 && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >&2; }
    elif command -v sudo >/dev/null 2>&1; then
        sudo DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >&2 ||
            { sudo apt-get update >&2 && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >&2; }
    else
        echo "Missing packages. Run as root:  $line" >&2
        return 1
    fi
}

# What building Huelet needs.
BUILD_PACKAGES=(cmake g++ make pkg-config qt6-base-dev libgif-dev libjpeg62-turbo-dev libspng-dev zlib1g-dev libdeflate-dev libx11-dev libxext-dev libxfixes-dev libxrandr-dev
                libgl-dev fonts-dejavu-core libfreetype-dev libxcb1-dev libglib2.0-dev
                libwayland-dev libwayland-bin wayland-protocols libpipewire-0.3-dev libxkbcommon-dev)
# What the tests need on top: a virtual display, a window manager, a tray host,
# real input, the clipboard from another process and screenshots; a headless
# sway (with grim as the independent screen reader) for the Wayland tests, and
# the desktop portal with its wlroots backend on it for the portal route; a
# headless KWin and gnome-shell with their portals for the portal route on
# KDE Plasma and GNOME (python3-dbus drives their input and screenshots); the
# accessibility bus and its Python bindings for what a screen reader hears;
# wtype for keys on sway.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-utils x11-xserver-utils openbox trayer xdotool xclip wmctrl libjpeg-turbo-progs fonts-wine util-linux
               imagemagick pngcheck desktop-file-utils appstream man-db dpkg-dev file lintian clang clang-format-14 libclang-rt-14-dev
               dbus pcmanfm xfdesktop4 xfconf gvfs caja dconf-gsettings-backend libglib2.0-bin
               sway swaybg grim qt6-wayland
               xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk pipewire wireplumber xwayland
               kwin-wayland xdg-desktop-portal-kde qtwayland5 plasma-workspace plasma-wayland-protocols kded5
               qml-module-org-kde-kirigami2 qml-module-qtquick-controls2 qml-module-qtquick-layouts qml-module-org-kde-pipewire
               gnome-shell mutter xdg-desktop-portal-gnome python3-dbus python3-gi
               at-spi2-core python3-pyatspi wtype)
# What scripts/package needs on top of the build.
PACKAGE_PACKAGES=(dpkg-dev file lintian)
