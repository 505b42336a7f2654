#!/usr/bin/env bash
# `huelet save` and `huelet quantize` against hostile input and output:
# oversized and cut-short pictures, pipes and devices on either side, a full
# disk, and the messages and exit codes a script gets for each.
source "$(dirname "$0")/../support/script_test.sh"

# bmp FILE BITS WIDTH HEIGHT COMPRESSION PIXEL_ESCAPES: a BMP without colour table
bmp() { bmp_file "$1" "$2" "$3" "$4" "$5" 0 '' "$6"; }
# patch FILE OFFSET ESCAPES: overwrite bytes in place
patch() { printf '%b' "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }
offset_of() { LC_ALL=C grep -obUaP "$2" "$1" | head -1 | cut -d: -f1; }
# expect_refusal NAME STATUS TEXT COMMAND...: fails unless the command exits
# with STATUS and says TEXT on standard error, nothing on standard output.
expect_refusal() {
    local name=$1 want=$2 text=$3; shift 3
    timeout 20 "$@" >out.txt 2>err.txt; local status=$?
    [ $status -eq "$want" ] || fail "$name: status $status, not $want ($(head -c 300 err.txt))"
    grep -qF -- "$text" err.txt || fail "$name: said '$(head -c 300 err.txt)', not '$text'"
    [ -s out.txt ] && fail "$name: wrote to standard output"
    return 0
}

row='\x56\x34\x12\x56\x34\x12\x56\x34\x12\x00\x00\x00'
bmp solid.bmp 24 3 2 0 "$row$row"
"$huelet" save solid.bmp solid.jpg || fail "jpeg for the fixtures"

# 1. The size in the header is checked before any pixel memory is taken.
cp solid.jpg huge.jpg
sof=$(offset_of huge.jpg '\xff\xc0')
patch huge.jpg $((sof + 5)) '\xff\xdc\xff\xdc'  # 65500 x 65500
expect_refusal "huge JPEG" 1 "picture too large: 65500 x 65500" "$huelet" save huge.jpg out.png
[ -e out.png ] && fail "huge JPEG: output written"
cp solid.jpg big.jpg
patch big.jpg $((sof + 5)) '\x0b\xb8\x0b\xb8'  # 3000 x 3000: 9 megapixels
expect_refusal "over --max-megapixels" 1 "picture too large: 3000 x 3000" \
    "$huelet" save --max-megapixels 8 big.jpg out.png
ln -s /dev/null null.bmp
"$huelet" save --max-megapixels 10 big.jpg null.bmp || fail "--max-megapixels raises the limit"
expect_refusal "megapixels 0" 2 "megapixels" "$huelet" save --max-megapixels 0 big.jpg out.png

# 2. Special files are written into, never replaced; a regular file keeps
# its permission bits (and its owner, where the program may set it).
[ -L null.bmp ] && [ -c /dev/null ] || fail "link to /dev/null replaced"
mkfifo pipe.bmp
ln -s pipe.bmp pipe-link.bmp
for target in pipe.bmp pipe-link.bmp; do
    timeout 20 cat pipe.bmp >got.bmp &
    reader=$!
    timeout 20 "$huelet" save solid.bmp "$target" || fail "save into $target"
    wait $reader
    cmp -s solid.bmp got.bmp || fail "$target: the bytes did not come through"
    [ -p pipe.bmp ] && [ -L pipe-link.bmp ] || fail "$target replaced"
done
cp solid.bmp kept.bmp
chmod 0640 kept.bmp
[ "$(id -u)" = 0 ] && chown 65534:65534 kept.bmp
"$huelet" save solid.jpg kept.bmp || fail "save over a regular file"
[ "$(stat -c %a kept.bmp)" = 640 ] || fail "permission bits $(stat -c %a kept.bmp)"
[ "$(id -u)" = 0 ] && { [ "$(stat -c %u:%g kept.bmp)" = 65534:65534 ] || fail "owner $(stat -c %u:%g kept.bmp)"; }
ln -s kept.bmp kept-link.bmp
"$huelet" save solid.bmp kept-link.bmp || fail "save through a link"
[ -L kept-link.bmp ] && cmp -s solid.bmp kept.bmp || fail "the link's target was not written"

# 4. Reads are bounded by bytes, whatever the input claims.
expect_refusal "quantize /dev/zero" 1 "not a BMP, PNG, JPEG, GIF or PPM picture" "$huelet" quantize /dev/zero
expect_refusal "save /dev/zero" 1 "not a BMP, PNG, JPEG, GIF or PPM picture" "$huelet" save /dev/zero out.png

# 5. Pictures cut short are refused, and nothing is written.
head -c $(( $(wc -c <solid.jpg) - 10 )) solid.jpg >cut.jpg
"$huelet" save solid.bmp solid.gif || fail "gif for the fixtures"
head -c $(( $(wc -c <solid.gif) - 4 )) solid.gif >cut.gif
big_row=$(printf '\\x00%.0s' $(seq 1 48))
bmp wide.bmp 24 16 16 0 "$(for i in $(seq 1 16); do printf '%s' "$big_row"; done)"
head -c $(( $(wc -c <wide.bmp) / 2 )) wide.bmp >cut.bmp
bmp claims.bmp 24 16384 16384 0 "$(printf '\\x00%.0s' $(seq 1 3072))"
for file in cut.jpg cut.gif cut.bmp claims.bmp; do
    expect_refusal "$file" 1 "cannot read '$file': the picture is cut short" "$huelet" save "$file" out.png
    [ -e out.png ] && fail "$file: output written"
done

# 6. Pipes as input: read once, '-' is standard input.
"$huelet" save solid.bmp ref.png || fail "reference png"
"$huelet" save - from-stdin.png <solid.bmp || fail "save - from standard input"
cmp -s ref.png from-stdin.png || fail "standard input gave another picture"
cat solid.bmp | "$huelet" save /dev/stdin from-pipe.png || fail "save /dev/stdin from a pipe"
cmp -s ref.png from-pipe.png || fail "a pipe gave another picture"
# A pipe is read once, whatever the output (JPEG and PNG read a PPM file's rows as they code them).
"$huelet" save solid.bmp ref.jpg || fail "reference jpeg"
cat solid.bmp | "$huelet" save /dev/stdin from-pipe.jpg || fail "save /dev/stdin from a pipe to JPEG"
cmp -s ref.jpg from-pipe.jpg || fail "a pipe gave another JPEG"
printf 'P6\n3 2\n255\n\001\002\003\004\005\006\007\010\011\012\013\014\015\016\017\020\021\022' >solid.ppm
"$huelet" save solid.ppm ppm-ref.png || fail "reference png of a ppm"
cat solid.ppm | "$huelet" save /dev/stdin ppm-pipe.png || fail "save a PPM from a pipe"
cmp -s ppm-ref.png ppm-pipe.png || fail "a PPM from a pipe gave another picture"
mkfifo in.fifo
timeout 20 cat solid.jpg >in.fifo &
timeout 20 "$huelet" save in.fifo from-fifo.bmp || fail "save from a FIFO"
"$huelet" save solid.jpg direct.bmp && cmp -s direct.bmp from-fifo.bmp || fail "a FIFO gave another picture"

# 7. Messages and exit codes: 2 usage, 1 bad data or failure.
ln -s /dev/full full.bmp
expect_refusal "full disk" 1 "cannot write 'full.bmp': no space left on device" "$huelet" save solid.bmp full.bmp
mkdir folder.bmp
expect_refusal "folder as input" 1 "cannot read 'folder.bmp': it is a folder" "$huelet" save folder.bmp out.png
printf 'BM\x00\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00' >header-only.bmp
expect_refusal "14-byte BMP" 1 "cut short" "$huelet" quantize header-only.bmp
for command in "quantize solid.bmp" "code 123456" "--help" "--version"; do
    # shellcheck disable=SC2086
    "$huelet" $command >/dev/full 2>err.txt; status=$?
    [ $status -eq 1 ] || fail "$command > /dev/full: status $status"
    grep -q "no space left on device" err.txt || fail "$command > /dev/full: '$(cat err.txt)'"
done
# 8. In a sticky folder anyone may write to, another user's link at the
# output's name is not followed: its target stays as it was.
if [ "$(id -u)" = 0 ]; then
    mkdir shared && chmod 1777 shared
    cp solid.bmp victim.bmp
    ln -s "$PWD/victim.bmp" shared/out.bmp && chown -h 65534:65534 shared/out.bmp
    expect_refusal "another user's link" 1 "cannot write 'shared/out.bmp': it is another user's link in a shared folder" \
        "$huelet" save solid.jpg shared/out.bmp
    cmp -s solid.bmp victim.bmp || fail "another user's link: its target was replaced"
fi
# 9. Names in messages cannot drive the terminal: ESC and C1 controls come
# back escaped as \xHH.
for name in $'\e]0;owned\a.bmp' $'\x9b31m.bmp' $'\xc2\x9b31m.bmp'; do
    for command in "save" "quantize"; do
        if [ $command = save ]; then "$huelet" save "$name" out.png 2>err.txt; else "$huelet" quantize "$name" 2>err.txt; fi
        LC_ALL=C grep -q $'[\x1b\x07\x9b]' err.txt && fail "$command: control bytes echoed: $(od -c err.txt | head -3)"
        grep -qF "\\x" err.txt || fail "$command: no escape in '$(cat err.txt)'"
    done
    "$huelet" save --bogus"$name" solid.bmp out.png 2>err.txt
    LC_ALL=C grep -q $'[\x1b\x07\x9b]' err.txt && fail "unknown option: control bytes echoed: $(od -c err.txt | head -3)"
done
"$huelet" $'\e[31mcommand' 2>err.txt
LC_ALL=C grep -q $'\x1b' err.txt && fail "unknown command: ESC echoed"
echo ok
