#!/usr/bin/env bash
# The licence check of the Windows package (tools/check-package-licenses.sh) on package folders
# made here: a complete one passes; it fails, naming what is wrong, without any one of the
# licence texts, with a text emptied or swapped for another licence, and with a library
# shipped that it knows no licence for.
#   check-package-licenses-check.sh SOURCE_DIR
set -euo pipefail
top=$1
check="$top/tools/check-package-licenses.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvane-licences.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

texts=(GPL-3.0.txt LGPL-3.0.txt Qt.txt Qt-third-party.txt GCC-runtime-exception.txt
       MinGW-w64.txt NSIS.txt)
# The package as windows-package.sh lays it out, the installed uninstaller included; the
# binaries are stand-ins, as the check goes by their names.
make_package() {
    local folder=$scratch/$1
    mkdir -p "$folder/platforms" "$folder/styles" "$folder/tools" "$folder/licenses"
    for binary in orvane.exe Uninstall.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Network.dll \
        libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll platforms/qwindows.dll \
        styles/qwindowsvistastyle.dll tools/orvane-viewer-standin.exe tools/orvane-make-list.exe \
        tools/Qt6Core.dll tools/libstdc++-6.dll tools/libgcc_s_seh-1.dll \
        tools/libwinpthread-1.dll; do
        echo "MZ" >"$folder/$binary"
    done
    local l=$folder/licenses
    cp "$top/LICENSE" "$l/GPL-3.0.txt"
    cp /usr/share/common-licenses/LGPL-3 "$l/LGPL-3.0.txt"
    cp "$top/packaging/windows/Qt.txt.in" "$l/Qt.txt"
    printf 'Third-party code in Qt'"'"'s libraries and plugins\n' >"$l/Qt-third-party.txt"
    printf 'GCC RUNTIME LIBRARY EXCEPTION\n\nVersion 3.1, 31 March 2009\n' \
        >"$l/GCC-runtime-exception.txt"
    printf 'Upstream-Name: mingw-w64\n' >"$l/MinGW-w64.txt"
    printf 'Copyright: 1999-2021, Nullsoft and Contributors\n' >"$l/NSIS.txt"
    echo "$folder"
}

# Runs the check; its exit status and what it said.
run_check() {
    set +e
    said=$("$check" "$1" 2>&1)
    status=$?
    set -e
}

complete=$(make_package complete)
run_check "$complete"
[ $status = 0 ] || fail "a complete package fails: $said"

for text in "${texts[@]}"; do
    folder=$(make_package "without-$text")
    rm "$folder/licenses/$text"
    run_check "$folder"
    [ $status != 0 ] || fail "the check passes without licenses/$text"
    grep -qF "licenses/$text" <<<"$said" || fail "without $text it said: $said"

    folder=$(make_package "empty-$text")
    : >"$folder/licenses/$text"
    run_check "$folder"
    [ $status != 0 ] || fail "the check passes with licenses/$text empty"
done

# The GPL's place holding the LGPL: the text is there, but not the licence it names.
folder=$(make_package swapped)
cp /usr/share/common-licenses/LGPL-3 "$folder/licenses/GPL-3.0.txt"
run_check "$folder"
[ $status != 0 ] || fail "the check passes with the LGPL as GPL-3.0.txt"
grep -qF "licenses/GPL-3.0.txt is not the text it names" <<<"$said" ||
    fail "with the LGPL as GPL-3.0.txt it said: $said"

# A library added to the package without a word about its licence.
for extra in libssl-3-x64.dll tools/zlib1.dll imageformats/qjpeg.dll helper.exe; do
    folder=$(make_package "extra-${extra//\//-}")
    mkdir -p "$(dirname "$folder/$extra")"
    echo "MZ" >"$folder/$extra"
    run_check "$folder"
    [ $status != 0 ] || fail "the check passes with $extra, whose licence it does not know"
    grep -qF "$extra is shipped, but no licence is known for it" <<<"$said" ||
        fail "with $extra it said: $said"
done

# No programs at all is no package.
mkdir -p "$scratch/nothing/licenses"
run_check "$scratch/nothing"
[ $status != 0 ] || fail "the check passes on a folder without programs"

if [ $failures -gt 0 ]; then
    exit 1
fi
echo "The licence check passes a complete package and fails each incomplete one"
