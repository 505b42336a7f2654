#!/usr/bin/env bash
# Holds every C and C++ file of the tree to the house format (.clang-format
# at the top). Names each file that differs and shows how to fix it.
# Usage: check_format.sh [SOURCE_DIR]
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$top"

# Other versions of clang-format break lines differently: the check pins one.
tool=clang-format-14
command -v "$tool" >/dev/null || { echo "check_format: $tool is missing (package clang-format-14)" >&2; exit 1; }

# Tracked files when this is a git checkout, else every source file.
if git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git -C "$top" ls-files -- '*.c' '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path ./build -prune -o -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print)
fi

bad=()
for f in "${files[@]}"; do
    "$tool" --dry-run -Werror --style=file "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
    printf 'not in the house format: %s\n' "${bad[@]}" >&2
    echo "fix with: $tool -i ${bad[*]}" >&2
    exit 1
fi
echo "${#files[@]} files in the house format"
