#!/usr/bin/env bash
# The Debian package built by scripts/package from this build tree: lintian
# finds no error, the contents are what an install holds, and the
# dependencies were computed from the binaries. Leaves the package in $3 for
# package_install.sh. $1 is the huelet binary, $2 the build tree, $3 the
# folder for the package. Skipped (77) without dpkg-deb or lintian.
set -u
build=$2 out=$3
command -v dpkg-deb >/dev/null && command -v lintian >/dev/null && command -v dpkg-shlibdeps >/dev/null ||
    { echo "SKIP: no dpkg-dev or lintian"; exit 77; }
source "$(dirname "$0")/../support/program_session.sh" package
top=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$out"
mkdir -p "$out"
if ! "$top/scripts/package" --from "$build" --out "$out" >"$work/package.out" 2>"$work/lintian.log"; then
    cat "$work/lintian.log" "$out/cpack.log" >&2
    fail "scripts/package failed (lintian errors above)"
    exit 1
fi
deb=$(tail -n1 "$work/package.out")
[ -f "$deb" ] || { fail "no package: $deb"; exit 1; }
echo "package: $deb"
cat "$work/lintian.log"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
for file in /usr/bin/huelet /usr/share/applications/huelet.desktop \
    /usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/huelet.png \
    /usr/share/metainfo/org.huelet.Huelet.metainfo.xml /usr/share/man/man1/huelet.1.gz \
    /usr/share/doc/huelet/README.md /usr/share/doc/huelet/copyright /usr/share/doc/huelet/changelog.gz; do
    grep -qx "$file" "$work/contents" || fail "package lacks $file"
done
grep -v '^/usr/' "$work/contents" | grep -v '^/$' | grep . && fail "files outside /usr"
dpkg-deb -c "$deb" | awk '$2 != "root/root" {print}' | grep . && fail "files not owned by root"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Computed from the binaries: the C library and Qt's own packages with their
# versions; the platform plugin named by hand.
for pkg in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libgif7 libx11-6 qt6-qpa-plugins; do
    grep -Eq "(^|, )$pkg( \(|,|$)" <<<"$depends" || fail "Depends lacks $pkg"
done
grep -Eq 'libc6 \(>= [0-9.]+\)' <<<"$depends" || fail "libc6 without a computed version"
info=$(dpkg-deb -I "$deb")
for field in "Package: huelet" "Section: graphics" "Architecture: $(dpkg --print-architecture)" "Maintainer: "; do
    grep -q "^ $field" <<<"$info" || fail "control lacks '$field'"
done
[ $status = 0 ] && echo "package: all checks passed"
exit $status
