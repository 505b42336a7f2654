#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: every file a desktop expects is
# there and valid (menu entry, icons, AppStream metadata, manual page,
# documentation); the installed program keeps its settings in the user's
# configuration, and F1 opens the installed README.
# $1 is the huelet binary, $2 the build tree.
set -u
build=$2
source "$(dirname "$0")/../support/program_session.sh" install
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/log" 2>&1 || fail "cmake --install failed"

icons=()
for size in 16 24 32 48 64 128 256; do icons+=("share/icons/hicolor/${size}x$size/apps/huelet.png"); done
expected=(bin/huelet share/applications/huelet.desktop "${icons[@]}"
          share/metainfo/org.huelet.Huelet.metainfo.xml share/man/man1/huelet.1.gz
          share/doc/huelet/README.md share/doc/huelet/copyright share/doc/huelet/changelog.gz)
src=$(dirname "$0")/../..
[ -e "$src/res/desktop/huelet.svg" ] && expected+=(share/icons/hicolor/scalable/apps/huelet.svg)
for file in "${expected[@]}"; do
    [ -s "$prefix/$file" ] || fail "missing after install: $file"
done
[ -x "$prefix/bin/huelet" ] || fail "bin/huelet is not executable"
for size in 16 24 32 48 64 128 256; do
    got=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x$size/apps/huelet.png" 2>/dev/null)
    [ "$got" = "${size}x$size" ] || fail "icon ${size}x$size is $got"
done
for file in $(cd "$prefix" && find . -type f | sed 's|^\./||'); do
    case " ${expected[*]} " in *" $file "*) ;; *) case $file in lib/huelet/*|lib/*/huelet/*) ;; *) fail "unexpected file installed: $file" ;; esac ;; esac
done

# What desktops and software centres read must pass their own checks.
out=$(desktop-file-validate "$prefix/share/applications/huelet.desktop" 2>&1) ||
    fail "desktop-file-validate: $out"
grep -q '^Categories=Graphics;Utility;$' "$prefix/share/applications/huelet.desktop" || fail "categories"
grep -q '^Icon=huelet$' "$prefix/share/applications/huelet.desktop" || fail "icon name"
grep -qx 'Exec=huelet pick' "$prefix/share/applications/huelet.desktop" || fail "Pick action"
grep -qx 'Exec=huelet capture region' "$prefix/share/applications/huelet.desktop" || fail "Capture action"
out=$(appstreamcli validate --no-net "$prefix/share/metainfo/org.huelet.Huelet.metainfo.xml" 2>&1) ||
    fail "appstreamcli validate: $out"
grep -q '<screenshot type="default">' "$prefix/share/metainfo/org.huelet.Huelet.metainfo.xml" || fail "no screenshot"
grep -q '<release version="[0-9.]*"' "$prefix/share/metainfo/org.huelet.Huelet.metainfo.xml" || fail "no release"

# The manual page renders without a warning and names every subcommand.
man_text=$(MANWIDTH=200 man --warnings -l "$prefix/share/man/man1/huelet.1.gz" 2>"$work/man.err")
[ -s "$work/man.err" ] && fail "man page warnings: $(cat "$work/man.err")"
for sub in code pick history save quantize capture desktop-icons; do
    grep -q "huelet $sub" <<<"$man_text" || fail "man page lacks 'huelet $sub'"
    grep -Eq "^ {7}$sub( |$)" <<<"$man_text" || fail "man page does not describe $sub"
done

# An installed program in a prefix it can write still keeps its data in the
# user's configuration: the data-directory rule, seen by a program in bin/.
cp "$build/tests/settings/settings_tests" "$prefix/bin/"
"$prefix/bin/settings_tests" --gtest_filter='DataDirectory.Installed*' >"$work/data.log" 2>&1 ||
    fail "data directory from the installed layout: $(cat "$work/data.log")"
grep -q '\[  PASSED  \] 1 test' "$work/data.log" || fail "installed-layout test did not run: $(tail -5 "$work/data.log")"
rm -f "$prefix/bin/settings_tests"

# F1 of the installed program opens the installed README.
mkdir -p "$work/opener" "$work/home" "$work/run"
chmod 700 "$work/run"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s/opened"\n' "$work" >"$work/opener/xdg-open"
chmod +x "$work/opener/xdg-open"
export PATH="$work/opener:$PATH" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
"$prefix/bin/huelet" >>"$work/log" 2>&1 &
pid=$!
visible() { xdotool search --onlyvisible --name '^Huelet$' 2>/dev/null | head -n1; }
wait_for '[ -n "$(visible)" ]' || fail "the installed program shows no window"
win=$(visible)
xdotool windowactivate --sync "$win" 2>/dev/null
xdotool key --clearmodifiers F1
readme=$(readlink -f "$prefix/share/doc/huelet/README.md")
# The opener gets a local file as a path or as a file: address.
wait_for 'sed "s|^file://||" "$work/opened" 2>/dev/null | grep -qx "$readme"' ||
    fail "F1 opened '$(cat "$work/opened" 2>/dev/null)', not $readme"
xdotool key --clearmodifiers alt+F4
n=0; while kill -0 "$pid" 2>/dev/null && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
kill -0 "$pid" 2>/dev/null && fail "close did not end the program"
wait "$pid" 2>/dev/null; pid=
[ -e "$prefix/bin/Huelet.ini" ] && fail "settings written into the prefix's bin folder"

[ $status = 0 ] && echo "install: all checks passed"
exit $status
