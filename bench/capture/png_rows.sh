# The speed table's PNG rows (sourced by bench/speed_table.sh, which sets
# $huelet, $convert, $pictures, $work, $png_runs and the helpers, fresh among
# them): every picture of the corpus saved by `huelet save` and by convert
# in alternating runs, one line each (median wall ms of each side, the time ratio, both
# files' bytes and the size ratio, and whether huelet's file decodes to the
# input exactly), then per kind the worst time and size ratio.
: >"$work/png_ratios"
printf '%-20s %-10s %9s %9s %6s %6s  %10s %10s %6s  %s\n' "PNG picture" size "huelet ms" "tool ms" time cpu \
    "huelet B" "tool B" size "pixels, huelet's colour type"
for in in "$pictures"/${PNG_ONLY:-*}.ppm; do
    name=$(basename "$in" .ppm)
    : >"$work/pa" && : >"$work/pb"
    "$huelet" save "$in" "$work/h.png" >/dev/null 2>&1 && "$convert" "$in" "$work/t.png" >/dev/null 2>&1 ||
        { echo "PNG $name: failed" >&2; continue; }
    for ((i = 0; i < png_runs; i++)); do
        fresh "$work/h.png" && seconds "$huelet" save "$in" "$work/h.png" >>"$work/pa" &&
            fresh "$work/t.png" && seconds "$convert" "$in" "$work/t.png" >>"$work/pb"
    done
    read -r am _ _ < <(stats "$work/pa" 1)
    read -r bm _ _ < <(stats "$work/pb" 1)
    read -r ac _ _ < <(stats "$work/pa" 2)
    read -r bc _ _ < <(stats "$work/pb" 2)
    hb=$(stat -c %s "$work/h.png") tb=$(stat -c %s "$work/t.png")
    wrong=$(compare -metric AE "$in" "$work/h.png" null: 2>&1)
    [ "$wrong" = 0 ] && exact=exact || exact="WRONG PIXELS: $wrong differ"
    type=$(pngcheck "$work/h.png" | sed -n 's/.*([0-9]*x[0-9]*, \([^,]*\),.*/\1/p')
    dims=$(identify -ping -format '%wx%h' "$in")
    awk -v n="$name" -v d="$dims" -v am="$am" -v bm="$bm" -v ac="$ac" -v bc="$bc" -v hb="$hb" -v tb="$tb" -v e="$exact" -v t="$type" \
        -v f="$work/png_ratios" 'BEGIN{
        printf "%-20s %-10s %9.1f %9.1f %6.3f %6.2f  %10d %10d %6.3f  %s, %s\n", n, d, am*1000, bm*1000, am/bm,
            (bc > 0 ? ac/bc : 0), hb, tb, hb/tb, e, t
        split(n, k, "-"); printf "%s %.4f %.4f %.4f\n", k[1], am/bm, hb/tb, (bc > 0 ? ac/bc : 0) >> f }'
done
echo "worst of each kind (aim: time <= 0.33, size <= 1.05; cpu: user + system):"
awk '{ if (!($1 in t) || $2 > t[$1]) t[$1] = $2; if (!($1 in s) || $3 > s[$1]) s[$1] = $3
       if (!($1 in c) || $4 > c[$1]) c[$1] = $4; n[$1]++ }
     END { for (k in t) printf "  %-10s %d pictures  time x%.3f  cpu x%.2f  size x%.3f\n", k, n[k], t[k], c[k], s[k] }' \
    "$work/png_ratios" | sort
