# Shared by the shell tests that run the program's commands without a
# display. `source script_test.sh` in a script called with the huelet binary
# as $1 sets `huelet`, makes a temporary folder `work` (removed at exit) the
# current one, and defines fail, le32, le16 and bmp_file. fail notes a
# failure, as in every test script: the script goes on, and ends with
# status 1.
set -u
huelet=$1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rc=$?; rm -rf "$work"; [ "$failures" -eq 0 ] || rc=1; exit $rc' EXIT
cd "$work" || exit 1

# Little-endian numbers as printf %b escapes.
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }
# bmp_file FILE BITS WIDTH HEIGHT COMPRESSION COLOURS_USED TABLE_ESCAPES PIXEL_ESCAPES:
# a BMP with a 40-byte info header, written as given (nothing is checked).
bmp_file() {
    local table_bytes=$(( $(printf '%b' "$7" | wc -c) )) pixel_bytes=$(( $(printf '%b' "$8" | wc -c) ))
    local offset=$((54 + table_bytes))
    printf '%b' "BM$(le32 $((offset + pixel_bytes)))$(le32 0)$(le32 $offset)$(le32 40)$(le32 "$3")$(le32 "$4")$(le16 1)$(le16 "$2")$(le32 "$5")$(le32 "$pixel_bytes")$(le32 0)$(le32 0)$(le32 "$6")$(le32 0)$7$8" >"$1"
}
