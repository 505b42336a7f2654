#!/usr/bin/env bash
# `huelet save` and `huelet quantize` as a script sees them: formats by
# extension, exit codes, messages, and nothing left behind on failure.
source "$(dirname "$0")/../support/script_test.sh"

# bmp FILE BITS WIDTH HEIGHT COLOURS_USED TABLE_ESCAPES PIXEL_ESCAPES
bmp() { bmp_file "$1" "$2" "$3" "$4" 0 "$5" "$6" "$7"; }
bytes() { od -An -v -tx1 "$1" | tr -s ' \n' ' '; }

# 3 x 2 of (18,52,86): rows of 9 bytes padded to 12.
row='\x56\x34\x12\x56\x34\x12\x56\x34\x12\x00\x00\x00'
bmp solid.bmp 24 3 2 0 '' "$row$row"
# 8 bits, two table entries (colours used 2), 4 x 1: indices 0 1 1 0.
bmp two.bmp 8 4 1 2 '\x1e\x14\x0a\x00\x32\x64\xc8\x07' '\x00\x01\x01\x00'
bmp deep.bmp 32 2 1 0 '' '\x01\x02\x03\x00\x04\x05\x06\x00'
head -c 60 solid.bmp >cut.bmp
printf 'not a picture at all' >garbage.png
mkdir taken.png

# quantize
[ "$("$huelet" quantize solid.bmp)" = $'leaves 1\n0 18 52 86 0' ] || fail "quantize solid: $("$huelet" quantize solid.bmp)"
# (the table's fourth byte is reserved: the BMP reader, as save's, ignores it)
[ "$("$huelet" quantize two.bmp)" = $'leaves 2\n0 10 20 30 0\n1 200 100 50 0' ] || fail "quantize 8-bit: $("$huelet" quantize two.bmp)"
# quantize reads a BMP as save does: 32 bits, run-length coding, and the
# pixels where the header's offset says (here 12 bytes of white before them).
bmp_file gap.bmp 24 2 1 0 0 '\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff' '\x56\x34\x12\xc8\x64\x32\x00\x00'
bmp_file rle.bmp 8 2 1 1 2 '\x1e\x14\x0a\x00\x32\x64\xc8\x00' '\x01\x00\x01\x01\x00\x01'
for file in gap.bmp deep.bmp rle.bmp; do
    out=$("$huelet" quantize $file 2>err.txt) || fail "quantize $file: $(cat err.txt)"
    "$huelet" save $file $file.png && [ "$out" = "$("$huelet" quantize $file.png)" ] ||
        fail "quantize $file: '$out', not what its PNG gives: '$("$huelet" quantize $file.png)'"
    rm -f $file.png
done
[ "$("$huelet" quantize gap.bmp)" = $'leaves 2\n0 18 52 86 0\n1 50 100 200 0' ] || fail "gap: $("$huelet" quantize gap.bmp)"
"$huelet" quantize cut.bmp >/dev/null 2>err.txt && fail "cut-short BMP accepted"
grep -q "cut short" err.txt || fail "cut-short reason: $(cat err.txt)"
"$huelet" quantize missing.bmp >/dev/null 2>err.txt && fail "missing input accepted"
grep -q "missing.bmp" err.txt || fail "missing input not named"

# save: each format by extension, case ignored
"$huelet" save solid.bmp out.PNG || fail "png"
[ "$(bytes out.PNG | cut -c1-12)" = " 89 50 4e 47" ] || fail "png signature"
"$huelet" save solid.bmp out.dib || fail "dib"
[ "$(wc -c <out.dib)" -eq 78 ] && [ "$(bytes out.dib | cut -c1-6)" = " 42 4d" ] || fail "dib layout"
cmp -s solid.bmp out.dib || fail "a 24-bit BMP comes back byte for byte"
"$huelet" save solid.bmp base.JPG || fail "jpeg"
bytes base.JPG | grep -q " ff c0 " || fail "baseline SOF0"
bytes base.JPG | grep -q " ff c2 " && fail "baseline has SOF2"
"$huelet" save --quality 0 --progressive solid.bmp prog.jpeg || fail "progressive"
bytes prog.jpeg | grep -q " ff c2 " || fail "progressive SOF2"
"$huelet" save solid.bmp out.gif || fail "gif"
[ "$(head -c 3 out.gif)" = GIF ] || fail "gif signature"
[ "$("$huelet" quantize out.gif)" = $'leaves 1\n0 18 52 86 0' ] || fail "gif colours: $("$huelet" quantize out.gif)"
"$huelet" save two.bmp two.png || fail "8-bit input"
for pair in solid.bmp:out.PNG two.bmp:two.png; do  # what other readers make of our PNG files
    src=${pair%%:*} png=${pair#*:}
    pngcheck -q "$png" >/dev/null || fail "$png: $(pngcheck "$png")"
    [ "$(compare -metric AE "$src" "$png" null: 2>&1)" = 0 ] || fail "$png: ImageMagick reads other pixels"
done

# failures: exit codes, messages, nothing written
"$huelet" save solid.bmp out.tif 2>err.txt; status=$?
[ $status -eq 2 ] || fail "tif status $status"
[ "$(cat err.txt)" = "huelet save: unknown image format 'out.tif' (BMP, JPEG, GIF or PNG)" ] ||
    fail "tif message: $(cat err.txt)"
[ -e out.tif ] && fail "tif written"
for target in missing-in.png; do
    "$huelet" save missing.bmp "$target" 2>err.txt; status=$?
    [ $status -eq 1 ] || fail "missing input status $status"
    grep -q missing.bmp err.txt || fail "missing input not named"
    [ -e "$target" ] && fail "output written for a missing input"
done
"$huelet" save garbage.png g.png 2>/dev/null; [ $? -eq 1 ] || fail "garbage input"
for target in no/such/dir/x.png no/such/dir/x.bmp no/such/dir/x.gif no/such/dir/x.jpg taken.png; do
    "$huelet" save solid.bmp "$target" 2>err.txt; status=$?
    [ $status -eq 1 ] || fail "$target: status $status"
    [ -s err.txt ] || fail "$target: no reason given"
done
[ -d taken.png ] || fail "folder replaced"
"$huelet" save --quality 101 solid.bmp q.jpg 2>/dev/null; [ $? -eq 2 ] || fail "quality 101"
"$huelet" save solid.bmp 2>/dev/null; [ $? -eq 2 ] || fail "one argument"
"$huelet" save --bogus solid.bmp b.png 2>/dev/null; [ $? -eq 2 ] || fail "unknown option"

expected="base.JPG cut.bmp deep.bmp gap.bmp rle.bmp err.txt garbage.png out.PNG out.dib out.gif prog.jpeg solid.bmp taken.png two.bmp two.png"
[ "$(ls | sort | tr '\n' ' ' | sed 's/ $//')" = "$(echo $expected | tr ' ' '\n' | sort | tr '\n' ' ' | sed 's/ $//')" ] ||
    fail "left behind: $(ls)"
echo ok
