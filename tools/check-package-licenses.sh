#!/usr/bin/env bash
# Checks that a Windows package folder (or an installed one) gives the licence of every program
# and library it ships: each .exe and .dll, in any of its folders, must be one whose licences
# this check knows, and each of those licences must be in the folder's "licenses" folder as a
# text that is the licence named (not empty, not another one). A new DLL in the package fails
# the check until its licence is added here and beside it.
#   check-package-licenses.sh FOLDER
set -euo pipefail
folder=${1:?usage: check-package-licenses.sh FOLDER}
licenses="$folder/licenses"

# The licence texts a binary needs, by its path in the folder.
texts_of() {
    local path=${1,,}
    case "$path" in
    orvane.exe | tools/orvane-viewer-standin.exe | tools/orvane-make-list.exe)
        echo "GPL-3.0.txt MinGW-w64.txt" ;;
    qt6*.dll | tools/qt6*.dll | platforms/*.dll | styles/*.dll)
        echo "LGPL-3.0.txt GPL-3.0.txt Qt.txt Qt-third-party.txt" ;;
    libstdc++-6.dll | libgcc_s_seh-1.dll | tools/libstdc++-6.dll | tools/libgcc_s_seh-1.dll)
        echo "GPL-3.0.txt GCC-runtime-exception.txt" ;;
    libwinpthread-1.dll | tools/libwinpthread-1.dll)
        echo "MinGW-w64.txt" ;;
    uninstall.exe)
        echo "NSIS.txt" ;;
    *) return 1 ;;
    esac
}

# A line that the licence's own text holds, so that an empty or a wrong file does not pass.
marker_of() {
    case "$1" in
    GPL-3.0.txt) echo "GNU GENERAL PUBLIC LICENSE" ;;
    LGPL-3.0.txt) echo "GNU LESSER GENERAL PUBLIC LICENSE" ;;
    Qt.txt) echo "Replacing Qt" ;;
    Qt-third-party.txt) echo "Third-party code in Qt" ;;
    GCC-runtime-exception.txt) echo "GCC RUNTIME LIBRARY EXCEPTION" ;;
    MinGW-w64.txt) echo "mingw-w64" ;;
    NSIS.txt) echo "Nullsoft" ;;
    esac
}

failures=0
binaries=0
while IFS= read -r -d '' binary; do
    binaries=$((binaries + 1))
    path=${binary#"$folder"/}
    if ! texts=$(texts_of "$path"); then
        echo "licence check: $path is shipped, but no licence is known for it" >&2
        failures=$((failures + 1))
        continue
    fi
    for text in $texts; do
        if [ ! -s "$licenses/$text" ]; then
            echo "licence check: $path is shipped without its licence text licenses/$text" >&2
            failures=$((failures + 1))
        elif ! grep -qF "$(marker_of "$text")" "$licenses/$text"; then
            echo "licence check: licenses/$text is not the text it names (for $path)" >&2
            failures=$((failures + 1))
        fi
    done
done < <(find "$folder" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)
if [ $binaries = 0 ]; then
    echo "licence check: $folder holds no program" >&2
    exit 1
fi
[ $failures = 0 ] || exit 1
echo "licence check: each of the $binaries programs and libraries in $folder has its licences"
