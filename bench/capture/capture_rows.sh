# The speed table's capture and image-window rows (sourced by
# bench/speed_table.sh, which sets $work, $runs, $pictures, $huelet, $rows and
# the helpers). On a private Xvfb showing a desktop picture of the screen's
# size:
#   capture SIZE   `huelet capture full -o FILE.png` against scrot, maim and
#                  ImageMagick's import (a tool that is not installed is
#                  left out), in turn, the whole process; the ratio is to the
#                  fastest tool, the size to scrot's file
#   image window   the resident memory the running program gains when a
#                  4K capture opens in its captured-image window, against
#                  the picture's bytes (4 a pixel)

# show_desktop PICTURE: the picture over the whole screen (ImageMagick's
# backdrop window), until the display stops
show_desktop() {
    display -backdrop -geometry +0+0 -borderwidth 0 "$1" >/dev/null 2>&1 &
    pids+=($!)
    sleep 1.5
}

capture_row() {  # LABEL SIZE PICTURE
    local tools=() names=() k i file out
    start_display "$2" bare
    show_desktop "$3"
    tools+=("$work/bin/huelet capture full -o $work/c-huelet.png") names+=(huelet)
    command -v scrot >/dev/null && tools+=("scrot -o $work/c-scrot.png") names+=(scrot)
    command -v maim >/dev/null && tools+=("maim $work/c-maim.png") names+=(maim)
    command -v import >/dev/null && tools+=("import -window root $work/c-import.png") names+=(import)
    for k in "${!tools[@]}"; do
        # shellcheck disable=SC2086  # the command's words
        ${tools[k]} >/dev/null 2>&1 || echo "capture $1: ${names[k]} failed" >&2
        : >"$work/cap-$k"
    done
    for ((i = 0; i < runs; i++)); do
        for k in "${!tools[@]}"; do
            # shellcheck disable=SC2086
            seconds ${tools[k]} >>"$work/cap-$k"
        done
    done
    out=""
    for k in "${!tools[@]}"; do
        read -r m l h < <(stats "$work/cap-$k" 1)
        file=$work/c-${names[k]}.png
        out+="${names[k]} $m $l $h $(stat -c %s "$file" 2>/dev/null || echo 0)"$'\n'
    done
    printf '%s' "$out" | awk -v label="capture $1" '
        { n[NR] = $1; m[NR] = $2; l[NR] = $3; h[NR] = $4; s[NR] = $5 }
        END {
            fast = 0; for (i = 2; i <= NR; i++) if (!fast || m[i] < m[fast]) fast = i
            for (i = 2; i <= NR; i++) if (n[i] == "scrot") sc = i
            printf "%-22s", label
            if (!fast) { printf "  huelet %.1f ms; no screenshot tool installed to compare with\n", m[1]*1000; exit }
            for (i = 1; i <= NR; i++) printf "  %s %.1f ms (%.1f-%.1f)", n[i], m[i]*1000, l[i]*1000, h[i]*1000
            printf "\n%-22s  huelet / fastest (%s) x%.2f (aim <= 0.6)", "", n[fast], m[1]/m[fast]
            if (sc) printf "   size huelet %d B, scrot %d B: x%.3f (aim <= 1)", s[1], s[sc], s[1]/s[sc]
            printf "\n" }'
    stop_display 3
}

if want capture; then
    capture_row 1080p 1920x1080 "$pictures/desktop-real.ppm"
    capture_row 4K 3840x2160 "$pictures/desktop-4k.ppm"
fi

# rss PID FIELD: that field of the process's status, KiB
rss() { awk -v f="$2:" '$1 == f {print $2}' "/proc/$1/status"; }

if want imagewindow; then
    start_display 3840x2160
    show_desktop "$pictures/desktop-4k.ppm"
    "$work/bin/huelet" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name '^Huelet$' >/dev/null 2>&1; do sleep 0.05; done
    sleep 2
    before=$(rss $pid VmRSS) before_anon=$(rss $pid RssAnon) before_shm=$(rss $pid RssShmem)
    "$work/bin/huelet" capture full >/dev/null 2>&1
    until xdotool search --onlyvisible --name '^Snag images' >/dev/null 2>&1; do sleep 0.05; done
    sleep 2
    after=$(rss $pid VmRSS) after_anon=$(rss $pid RssAnon) after_shm=$(rss $pid RssShmem)
    kill $pid
    wait $pid 2>/dev/null
    stop_display 3
    awk -v b="$before" -v a="$after" -v ba="$before_anon" -v aa="$after_anon" -v bs="$before_shm" -v as="$after_shm" \
        'BEGIN{ pic = 3840 * 2160 * 4 / 1024
        printf "%-22s resident +%.1f MiB (%.1f -> %.1f; anonymous +%.1f, shared +%.1f) for a %.1f MiB picture: x%.2f (aim <= 1.5)\n",
            "image window 4K", (a-b)/1024, b/1024, a/1024, (aa-ba)/1024, (as-bs)/1024, pic/1024, (a-b)/pic }'
fi
