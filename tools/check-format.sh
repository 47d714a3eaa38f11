#!/usr/bin/env bash
# Checks that every C++ source of the tree is laid out as .clang-format says, so that the
# layout never drifts between developers. Prints the files that differ and fails; changes
# nothing.
#   tools/check-format.sh [CLANG_FORMAT]
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${1:-clang-format}

# The fuzzers' corpora and crashes are data, whatever their names.
mapfile -d '' files < <(find src tests tools bench fuzz \
    \( -path 'fuzz/corpus-*' -o -path 'fuzz/crashes-*' \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

# --dry-run names each place that differs. A few processes one after the other take a second
# or two; running them side by side would mix their reports.
status=0
output=$(printf '%s\0' "${files[@]}" |
    xargs -0 -n 64 "$clang_format" --dry-run -Werror 2>&1) || status=$?
flagged=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' <<<"$output" | sort -u)

if [ -n "$flagged" ]; then
    echo "Not formatted as .clang-format says (fix with: $clang_format -i FILE...):"
    sed 's/^/  /' <<<"$flagged"
    exit 1
fi
if [ "$status" -ne 0 ]; then
    # Not a layout difference: clang-format itself could not run.
    echo "$output"
    echo "$clang_format failed (exit status $status)"
    exit 1
fi
echo "Formatting: ${#files[@]} files as .clang-format says"
