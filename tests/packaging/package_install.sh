#!/usr/bin/env bash
# The package from package_build.sh installed with dpkg on this machine,
# started through its menu entry's Exec line, and removed again without a
# trace. $1 is the huelet binary, $2 the folder holding the package.
# Needs root; skipped (77) otherwise, or when a huelet package is installed
# already (the test never replaces a user's own).
set -u
folder=$2
[ "$(id -u)" = 0 ] || { echo "SKIP: needs root"; exit 77; }
command -v dpkg >/dev/null || { echo "SKIP: no dpkg"; exit 77; }
if dpkg-query -W -f='${db:Status-Status}' huelet 2>/dev/null | grep -qx installed; then
    echo "SKIP: a huelet package is installed already"; exit 77
fi
deb=$(ls -t "$folder"/huelet_*.deb 2>/dev/null | head -n1)
[ -f "$deb" ] || { echo "SKIP: no package in $folder (package_build did not make one)"; exit 77; }
source "$(dirname "$0")/../support/program_session.sh" package-install
extra_cleanup() { dpkg-query -W huelet >/dev/null 2>&1 && dpkg --purge huelet >/dev/null 2>&1; }

dpkg -i "$deb" >"$work/log" 2>&1 || { fail "dpkg -i failed"; exit 1; }
dpkg -L huelet >"$work/files"
entry=/usr/share/applications/huelet.desktop
[ -f "$entry" ] || fail "no menu entry"
[ "$(command -v huelet)" = /usr/bin/huelet ] || fail "huelet on PATH is $(command -v huelet)"

# Start it as a desktop does: the entry's Exec line, in a fresh home.
mkdir -p "$work/home" "$work/run" && chmod 700 "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
exec_line=$(sed -n 's/^Exec=//p' "$entry" | head -n1)
$exec_line >>"$work/log" 2>&1 &
pid=$!
visible() { xdotool search --onlyvisible --name '^Huelet$' 2>/dev/null | head -n1; }
wait_for '[ -n "$(visible)" ]' || fail "no window from Exec=$exec_line"
xdotool windowactivate --sync "$(visible)" 2>/dev/null
xdotool key --clearmodifiers alt+F4
n=0; while kill -0 "$pid" 2>/dev/null && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
kill -0 "$pid" 2>/dev/null && fail "close did not end the program"
wait "$pid" 2>/dev/null; pid=

# The menu entry's Pick action: the pick window takes the next click and
# prints the colour under it. Clicks before it holds the pointer go to the
# bare desktop.
pick_line=$(sed -n '/^\[Desktop Action Pick\]/,/^\[/s/^Exec=//p' "$entry")
[ "$pick_line" = "huelet pick" ] || fail "Pick action runs '$pick_line'"
$pick_line >"$work/picked" 2>>"$work/log" &
pid=$!
n=0; while kill -0 "$pid" 2>/dev/null && [ $n -lt 50 ]; do xdotool click 1; sleep 0.2; n=$((n + 1)); done
if kill -0 "$pid" 2>/dev/null; then fail "the Pick action never took a click"; else
    wait "$pid"; code=$?; pid=
    [ $code = 0 ] && grep -q '^#[0-9A-F]\{6\}' "$work/picked" || fail "Pick action ended $code: $(cat "$work/picked")"
fi

# A plain removal leaves nothing: the package has no maintainer scripts that
# would keep it as config-files.
dpkg -r huelet >>"$work/log" 2>&1 || fail "dpkg -r failed"
state=$(dpkg-query -W -f='${db:Status-Status}' huelet 2>/dev/null)
[ -z "$state" ] || [ "$state" = not-installed ] || fail "package state after removal: $state"
while read -r path; do
    [ -d "$path" ] && continue
    [ -e "$path" ] && fail "left behind: $path"
done <"$work/files"
for dir in /usr/share/doc/huelet /usr/lib/huelet "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null)/huelet"; do
    [ -e "$dir" ] && fail "left behind: $dir"
done
for file in /usr/bin/huelet /usr/bin/Huelet.ini /usr/bin/Deskicon.hul; do
    [ -e "$file" ] && fail "left behind: $file"
done
[ $status = 0 ] && echo "package install: all checks passed"
exit $status
