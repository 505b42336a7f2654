# The start every Wayland test shares, sourced with $top set: the session
# helpers, skip() and fail() with $status, and a skip unless sway, its
# tools and Qt's Wayland platform are here. More tools the test needs go
# in $more_tools, set before.
. "$top/scripts/lib/swaysession.sh"

skip() { echo "SKIP: $*"; exit 77; }
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

for tool in sway swaymsg swaybg grim convert compare ${more_tools:-}; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
    skip "Qt's Wayland platform (qt6-wayland) is not installed"
