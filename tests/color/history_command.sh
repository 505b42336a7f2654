#!/usr/bin/env bash
# `huelet history` as a script sees it: the list, palette files out and in,
# clearing, and the settings file's other keys left alone.
source "$(dirname "$0")/../support/script_test.sh"
source "$(dirname "$0")/../support/copy_program.sh"
# A copy of its own keeps its settings file beside it.
mkdir bin home
copy_program "$huelet" bin
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
h() { "$work/bin/huelet" history "$@"; }
ini=$work/bin/Huelet.ini
printf '[USERDEFCOLOR]\nCustom00=1193046\n' >"$ini"

[ -z "$(h)" ] || fail "a new history is not empty"

cat >in.gpl <<'GPL'
GIMP Palette
Name: Some colours
Columns: 3
# comment
 18  52  86	Navy-ish
255   0 128
  0   0   0	Black
GPL
h import in.gpl || fail "import"
[ "$(h)" = $'#123456\n#FF0080\n#000000' ] || fail "imported in the file's order: $(h)"
[ "$(h --style hex,rgb)" = $'#123456\tRGB (18,52,86)\n#FF0080\tRGB (255,0,128)\n#000000\tRGB (0,0,0)' ] ||
    fail "--style: $(h --style hex,rgb)"
[ "$(h --format '{r},{g},{b}' | head -n1)" = "18,52,86" ] || fail "--format"
grep -q '^Custom00=1193046$' "$ini" || fail "the design's keys changed: $(cat "$ini")"

h export out.gpl && h export out.css && h export out.txt && h export out.json || fail "export"
[ "$(cat out.gpl)" = "$(printf 'GIMP Palette\nName: Huelet history\nColumns: 8\n#\n 18  52  86\t#123456\n255   0 128\t#FF0080\n  0   0   0\t#000000')" ] ||
    fail "gpl: $(cat out.gpl)"
[ "$(cat out.css)" = "$(printf ':root {\n  --huelet-1: #123456;\n  --huelet-2: #FF0080;\n  --huelet-3: #000000;\n}')" ] ||
    fail "css: $(cat out.css)"
[ "$(cat out.txt)" = "$(printf '#123456\n#FF0080\n#000000')" ] || fail "txt: $(cat out.txt)"
python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert d[0]=={"hex":"#123456","rgb":[18,52,86],"oklch":[0.3192,0.0725,251.17]}, d[0]; assert len(d)==3' out.json ||
    fail "json: $(cat out.json)"

err=$(h export out.png 2>&1); st=$?
[ $st = 2 ] || fail "unknown extension: status $st"
grep -qF '.gpl, .css, .txt, .json' <<<"$err" || fail "unknown extension lists none: $err"
[ ! -e out.png ] || fail "wrote out.png"

# A round trip: clear, then the exported palette brings back the same history.
before=$(h)
h clear || fail "clear"
[ -z "$(h)" ] || fail "clear left $(h)"
h import out.gpl || fail "import the export"
[ "$(h)" = "$before" ] || fail "round trip: $(h)"

# A damaged line: named, and nothing imported.
printf 'GIMP Palette\n1 2 3\n4 5 six\n7 8 9\n' >bad.gpl
err=$(h import bad.gpl 2>&1); st=$?
[ $st = 1 ] || fail "damaged palette: status $st"
grep -q 'line 3' <<<"$err" || fail "damaged line not named: $err"
[ "$(h)" = "$before" ] || fail "a damaged palette imported something: $(h)"
h import missing.gpl 2>/dev/null; [ $? = 1 ] || fail "missing file: not status 1"
mkfifo fifo.gpl
timeout 5 "$work/bin/huelet" history import fifo.gpl 2>/dev/null; st=$?
[ $st = 1 ] || fail "a FIFO: status $st (124: it waited)"
head -c 1100000 /dev/zero | tr '\0' '#' | sed '1s/^/GIMP Palette\n/' >big.gpl
h import big.gpl 2>/dev/null; [ $? = 1 ] || fail "a file past the size limit was read"

for args in "bogus" "export" "import a b" "clear now" "--style nope"; do
    # shellcheck disable=SC2086
    h $args >/dev/null 2>&1; st=$?
    [ $st = 2 ] || fail "'history $args': status $st, not 2"
done
echo "history command: all checks passed"
