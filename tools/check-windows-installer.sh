#!/usr/bin/env bash
# Installs the Windows package with its installer under Wine (silently, in a fresh prefix, and
# once more over that installation) and checks the installation as a Windows user meets it: the program, its tools in a folder of
# their own, the licences of everything installed, one Start-menu entry for every user and none
# for the tools, the uninstall entry, the data folder that every user may change files in, that
# the installed tools run, and that the program starts and makes that folder itself where it
# is missing. Then uninstalls and checks that everything installed is gone
# and a file of the user's in ProgramData\Orvane is not.
#   check-windows-installer.sh SETUP.exe
# The version is read from the installer's name, Orvane-<version>-win64-setup.exe.
set -euo pipefail
setup=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
top=$(cd "$(dirname "$0")/.." && pwd)
version=$(basename "$setup" | sed -n 's/^Orvane-\(.*\)-win64-setup\.exe$/\1/p')
root=$(mktemp -d "${TMPDIR:-/tmp}/orvane-setup.XXXXXX")
export HOME="$root/home" WINEPREFIX="$root/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$root"' EXIT
mkdir -p "$HOME"
fail() { echo "installer check: $*" >&2; exit 1; }
[ -n "$version" ] || fail "$(basename "$setup") does not name a version"
wine wineboot -i >/dev/null 2>&1
c="$WINEPREFIX/drive_c"
links() { (cd "$c" && find . -iname '*.lnk' | sort); }
links >"$root/links-before"

wine "$setup" /S >/dev/null 2>&1 || fail "the installer failed"
wineserver -w
# Installed over itself, as over an earlier version: that one's uninstaller runs first, and the
# result is one whole installation.
wine "$setup" /S >/dev/null 2>&1 || fail "the installer failed over an installed version"
wineserver -w
dir="$c/Program Files/Orvane"
for f in orvane.exe Qt6Core.dll platforms/qwindows.dll Uninstall.exe \
    tools/orvane-viewer-standin.exe tools/orvane-make-list.exe tools/Qt6Core.dll tools/qt.conf \
    licenses/README.txt licenses/GPL-3.0.txt licenses/LGPL-3.0.txt licenses/Qt.txt \
    licenses/Qt-third-party.txt licenses/GCC-runtime-exception.txt licenses/MinGW-w64.txt \
    licenses/NSIS.txt; do
    [ -f "$dir/$f" ] || fail "$f was not installed"
done
for tool in orvane-viewer-standin.exe orvane-make-list.exe; do
    [ ! -e "$dir/$tool" ] || fail "$tool was installed beside the program, not in tools"
done
grep -q "Qt 6" "$dir/licenses/Qt.txt" || fail "licenses/Qt.txt does not name Qt's version"
# Every program and library installed, the uninstaller included, has its licence beside it.
"$top/tools/check-package-licenses.sh" "$dir" >/dev/null || fail "a licence is missing"

# The program's entry, for every user; none for the tools.
[ -f "$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Orvane.lnk" ] ||
    fail "no Start-menu entry for every user"
new_links=$(links | comm -13 "$root/links-before" -)
[ "$new_links" = "./ProgramData/Microsoft/Windows/Start Menu/Programs/Orvane.lnk" ] ||
    fail "the Start-menu entries made are not exactly the program's: $new_links"

# The uninstall entry as Windows lists it under installed programs.
entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvane'
value() {
    wine reg query "$entry" /v "$1" /reg:64 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}
[ "$(value Publisher)" = "The Orvane developers" ] || fail "uninstall entry: Publisher '$(value Publisher)'"
[ "$(value DisplayVersion)" = "$version" ] ||
    fail "uninstall entry: DisplayVersion '$(value DisplayVersion)', not $version"
[ "$(value DisplayIcon)" = 'C:\Program Files\Orvane\orvane.exe,0' ] ||
    fail "uninstall entry: DisplayIcon '$(value DisplayIcon)'"
size=$(value EstimatedSize)
[ -n "$size" ] && [ $((size)) -gt 1000 ] || fail "uninstall entry: EstimatedSize '$size'"

# The data folder is there before the first start, and every user may change files in it.
# Wine keeps no access lists on its files: it gives the group write permission for the grant.
data="$c/ProgramData/Orvane"
[ -d "$data" ] || fail "the installer made no data folder"
[ -n "$(find "$data" -maxdepth 0 -perm -g+w)" ] ||
    fail "the data folder does not let the users of the machine change files in it"

# The installed tools run from their folder with nothing else installed.
wine "$dir/tools/orvane-make-list.exe" --out 'C:\list.dat' --channels 10 >/dev/null 2>&1 ||
    fail "the installed list generator does not run"
[ -s "$c/list.dat" ] || fail "the installed list generator wrote no list"
for tool in orvane-make-list orvane-viewer-standin; do
    usage=$(wine "$dir/tools/$tool.exe" --help 2>/dev/null) || fail "$tool --help failed"
    grep -q -- '--' <<<"$usage" || fail "$tool --help printed no usage"
done

# The installed program starts, and where the data folder is missing (Orvane from the zip) it
# creates the folder itself, with the same rights, and its help pages in it; then it waits for
# the first-start question to be answered.
rm -rf "$data"
xvfb-run -a wine "$dir/orvane.exe" >/dev/null 2>&1 &
for _ in $(seq 1 60); do [ -f "$data/Language/English/Main.rtf" ] && break; sleep 1; done
sleep 2
running=$(pgrep -f 'Program Files.Orvane.orvane\.exe' || true)
wineserver -k >/dev/null 2>&1 || true
wait || true
[ -n "$running" ] || fail "the installed program did not keep running on its first start"
[ -f "$data/Language/English/Main.rtf" ] || fail "the installed program seeded no help pages"
[ -n "$(find "$data" -maxdepth 0 -perm -g+w)" ] ||
    fail "the data folder the program created does not let the users of the machine change files"

echo keep >"$data/mine.txt"
wine "$dir/Uninstall.exe" /S >/dev/null 2>&1 || fail "the uninstaller failed"
wineserver -w
# The uninstaller copies itself away and finishes from there.
for _ in $(seq 1 30); do [ -e "$dir" ] || break; sleep 1; done
[ ! -e "$dir" ] || fail "the program folder is still there: $(cd "$dir" && find . | head)"
[ -z "$(find "$c" -iname 'Orvane.lnk' | head -1)" ] || fail "the Start-menu entry is still there"
[ -z "$(value DisplayName)" ] || fail "the uninstall entry is still there"
[ -f "$data/mine.txt" ] || fail "the uninstaller removed the user's file"
echo "installer check: installed with licences, tools apart, one Start-menu entry and the" \
    "uninstall entry of $version; the tools ran, the program started and made its data folder;" \
    "uninstalled, the user's files kept"
