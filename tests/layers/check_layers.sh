#!/usr/bin/env bash
# Holds the layers of the source tree. Each folder has a rank; a file may
# include headers of its own rank or below, never above. Core folders
# (rank <= 2) include no Qt Widgets header, and only platform/ includes X11
# (Xlib or xcb), Wayland or PipeWire headers.
# Usage: check_layers.sh [SOURCE_DIR]
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$top"

# Longest prefix wins. Keep in step with the layout table in the README.
rank_of() {
    case "$1" in
        base/*) echo 0 ;;
        settings/*) echo 1 ;;
        image/* | color/core/* | capture/core/* | controls/core/* | fonts/core/* | snapshot/core/* | res/*) echo 2 ;;
        snapshot/hook/*) echo 3 ;;
        platform/*) echo 3 ;;
        controls/ui/*) echo 4 ;;
        color/ui/* | capture/ui/* | fonts/ui/* | snapshot/ui/*) echo 5 ;;
        app/*) echo 6 ;;
        *) echo "" ;;
    esac
}

qt_widgets_dir=$(ls -d /usr/include/*/qt6/QtWidgets /usr/include/qt6/QtWidgets 2>/dev/null | head -1 || true)
declare -A widget_header=()
if [ -n "$qt_widgets_dir" ]; then
    for h in "$qt_widgets_dir"/*; do widget_header[$(basename "$h")]=1; done
fi

fail=0
complain() { echo "layer check: $*" >&2; fail=1; }

while IFS= read -r file; do
    rank=$(rank_of "$file")
    [ -n "$rank" ] || continue
    while IFS= read -r line; do
        if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            inc=${BASH_REMATCH[1]}
            if [[ $inc == *-client-protocol.h ]] && [[ $file != platform/* ]]; then
                complain "$file includes the Wayland protocol header \"$inc\" outside platform/"
            fi
            [ -e "$inc" ] || continue   # a header beside the file, or generated
            irank=$(rank_of "$inc")
            [ -n "$irank" ] || continue
            if [ "$irank" -gt "$rank" ]; then
                complain "$file (layer $rank) includes $inc (layer $irank)"
            fi
        elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
            inc=${BASH_REMATCH[1]}
            if [[ $inc == X11/* || $inc == xcb/* ]] && [[ $file != platform/* ]]; then
                complain "$file includes the X11 header <$inc> outside platform/"
            fi
            if [[ $inc == wayland-* || $inc == *-client-protocol.h ]] && [[ $file != platform/* ]]; then
                complain "$file includes the Wayland header <$inc> outside platform/"
            fi
            if [[ $inc == pipewire/* || $inc == spa/* ]] && [[ $file != platform/* ]]; then
                complain "$file includes the PipeWire header <$inc> outside platform/"
            fi
            if [ "$rank" -le 2 ]; then
                base=${inc#QtWidgets/}
                if [[ $inc == QtWidgets/* ]] || [ -n "${widget_header[$base]:-}" ]; then
                    complain "$file is core code but includes the Qt Widgets header <$inc>"
                fi
            fi
        fi
    done < "$file"
done < <(find base settings image color capture controls fonts snapshot res platform app \
              -name '*.h' -o -name '*.cpp' -o -name '*.c' 2>/dev/null | sort)

[ $fail -eq 0 ] && echo "layer check: every include keeps to its layer"
exit $fail
