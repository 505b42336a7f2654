# A private headless KDE Plasma (KWin's virtual backend) or GNOME (gnome-shell
# --headless) for the portal-route tests, as the unprivileged user
# huelet-test when run as root (as the sway tests do), each with its own
# session bus, PipeWire, WirePlumber and the desktop portal. Started in
# this order: the session bus, the activation environment, PipeWire,
# WirePlumber, the compositor, the portal.
#   start_desktop kde|gnome DIR     0 once the compositor and the portal's bus
#                                   name are there; else 1 with the reason on stderr
#   desk_run CMD ...                runs CMD inside the session (as its user)
#   stop_desktop                    ends what start_desktop started; never fails
# DESK_KIND, DESK_DIR, DESK_HOME and DESK_BUS describe the session; for KDE,
# desktop files granting KWin's restricted interfaces go in
# $DIR/home/.local/share/applications before start_desktop (KWin reads them
# as it starts); KWIN_SCALE sets the output's scale.
. "$(dirname "${BASH_SOURCE[0]}")/stop_process.sh"
DESK_PIDS=()
DESK_DIR=
DESK_KIND=
DESK_USER=

desk_prefix() {
    DESK_PREFIX=()
    [ -z "$DESK_USER" ] || DESK_PREFIX=(setpriv --reuid="$DESK_USER" --regid="$(id -g "$DESK_USER")" --clear-groups)
    local desktop=KDE
    [ "$DESK_KIND" = gnome ] && desktop=GNOME
    DESK_PREFIX+=(env -i PATH=/usr/bin:/bin HOME="$DESK_HOME" XDG_RUNTIME_DIR="$DESK_DIR/run"
                  WAYLAND_DISPLAY=wayland-test XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=$desktop
                  DBUS_SESSION_BUS_ADDRESS="$DESK_BUS" DBUS_SYSTEM_BUS_ADDRESS="unix:path=$DESK_DIR/run/system_bus"
                  ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}")
}

desk_run() {
    desk_prefix
    "${DESK_PREFIX[@]}" "$@"
}

# Starts "$@" in the session in the background, its output in $DESK_DIR/NAME.log.
desk_start() {
    local name=$1
    shift
    desk_prefix
    "${DESK_PREFIX[@]}" "$@" >"$DESK_DIR/$name.log" 2>&1 &
    DESK_PIDS+=($!)
}

# Waits up to $1 tenths of a second for "$@" (run in the session) to succeed.
desk_wait() {
    local tries=$1 n=0
    shift
    until desk_run "$@" >/dev/null 2>&1; do
        n=$((n + 1)); [ $n -lt "$tries" ] || return 1; sleep 0.1
    done
}

desk_user() {
    DESK_USER=
    if [ "$(id -u)" -eq 0 ]; then
        DESK_USER=huelet-test
        id "$DESK_USER" >/dev/null 2>&1 ||
            useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$DESK_USER" ||
            { echo "cannot create the user $DESK_USER" >&2; return 1; }
        chmod 0755 "$DESK_DIR"
    fi
    mkdir -p "$DESK_DIR/run" "$DESK_HOME/Pictures" "$DESK_HOME/.local/share/applications" "$DESK_HOME/.config"
    chmod 0700 "$DESK_DIR/run"
    [ -z "$DESK_USER" ] || chown -R "$DESK_USER" "$DESK_DIR/run" "$DESK_HOME"
}

# What each desktop needs, "tool|package" by package.
desk_missing() {
    local need
    case $1 in
        kde) need="kwin_wayland|kwin-wayland /usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde|xdg-desktop-portal-kde kbuildsycoca5|kded5" ;;
        gnome) need="gnome-shell|gnome-shell /usr/libexec/xdg-desktop-portal-gnome|xdg-desktop-portal-gnome gdbus|libglib2.0-bin" ;;
    esac
    need="$need dbus-daemon|dbus pipewire|pipewire wireplumber|wireplumber /usr/libexec/xdg-desktop-portal|xdg-desktop-portal setpriv|util-linux"
    local item tool
    for item in $need; do
        tool=${item%%|*}
        if [ "${tool#/}" != "$tool" ]; then [ -x "$tool" ] && continue; else command -v "$tool" >/dev/null && continue; fi
        echo "${item#*|} is not installed"
        return 0
    done
    return 1
}

start_desktop() {
    DESK_KIND=$1
    DESK_DIR=$2
    DESK_HOME=$DESK_DIR/home
    DESK_BUS="unix:path=$DESK_DIR/run/bus"
    local why
    if why=$(desk_missing "$DESK_KIND"); then echo "$why" >&2; return 1; fi
    desk_user || return 1
    desk_start dbus dbus-daemon --session --nofork --address="$DESK_BUS"
    local n=0
    until [ -S "$DESK_DIR/run/bus" ]; do n=$((n + 1)); [ $n -lt 50 ] || { echo "no session bus" >&2; return 1; }; sleep 0.1; done
    desk_run dbus-update-activation-environment WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_RUNTIME_DIR XDG_SESSION_TYPE ||
        { echo "the session bus takes no activation environment" >&2; return 1; }
    desk_start pipewire pipewire
    n=0
    until [ -S "$DESK_DIR/run/pipewire-0" ]; do n=$((n + 1)); [ $n -lt 50 ] || { echo "PipeWire does not start" >&2; return 1; }; sleep 0.1; done
    desk_start wireplumber wireplumber
    if [ "$DESK_KIND" = kde ]; then
        start_kwin || return 1
    else
        start_gnome_shell || return 1
    fi
    desk_start portal /usr/libexec/xdg-desktop-portal
    desk_wait 100 gdbus introspect --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop ||
        { echo "the desktop portal did not start: $(tail -n 3 "$DESK_DIR/portal.log" | tr '\n' ' ')" >&2; return 1; }
    return 0
}

start_kwin() {
    # The packaged binary carries a file capability that a container refuses
    # to run; a plain copy has none. KWin grants its restricted Wayland
    # interfaces by the desktop files found as it starts; its screenshots
    # (the tests' reference pictures) to anyone in this private session.
    cp /usr/bin/kwin_wayland "$DESK_DIR/kwin_wayland" && chmod 0755 "$DESK_DIR/kwin_wayland" ||
        { echo "cannot copy kwin_wayland" >&2; return 1; }
    [ -z "$DESK_USER" ] || chown -R "$DESK_USER" "$DESK_HOME"
    desk_run kbuildsycoca5 --noincremental >"$DESK_DIR/sycoca.log" 2>&1
    desk_start kwin env KWIN_COMPOSE=O2 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 "$DESK_DIR/kwin_wayland" --virtual --width 1280 --height 1024 \
        ${KWIN_SCALE:+--scale "$KWIN_SCALE"} --socket wayland-test --no-lockscreen --no-global-shortcuts --no-kactivities
    desk_wait 100 gdbus call --session --dest org.kde.KWin --object-path /Screenshot \
        --method org.freedesktop.DBus.Introspectable.Introspect ||
        { echo "KWin did not start: $(tail -n 3 "$DESK_DIR/kwin.log" | tr '\n' ' ')" >&2; return 1; }
}

start_gnome_shell() {
    # gnome-shell asks logind on the system bus and stops without one: an
    # empty private system bus stands in.
    desk_start system_bus dbus-daemon --nofork --print-address \
        --config-file=/usr/share/dbus-1/session.conf --address="unix:path=$DESK_DIR/run/system_bus"
    desk_start gnome gnome-shell --headless --wayland --no-x11 --virtual-monitor 1280x1024 --wayland-display wayland-test
    local n=0
    until grep -q "GNOME Shell started" "$DESK_DIR/gnome.log"; do
        n=$((n + 1)); [ $n -lt 150 ] || { echo "gnome-shell did not start: $(tail -n 3 "$DESK_DIR/gnome.log" | tr '\n' ' ')" >&2; return 1; }
        sleep 0.1
    done
    # It starts in the overview.
    desk_run gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive '<false>' >/dev/null 2>&1
    return 0
}

stop_desktop() {
    local i
    for ((i = ${#DESK_PIDS[@]} - 1; i >= 0; i--)); do
        stop_process "${DESK_PIDS[$i]}"  # gnome-shell now and then outlives its TERM
    done
    DESK_PIDS=()
    return 0
}
