#!/usr/bin/env bash
# Gathers the Windows build into a folder that runs on a Windows machine with nothing
# installed, with the licences of everything in it, and makes a zip and an installer of it;
# beside them, the source of this version of Orvane, which its licence asks to be offered
# alongside.
#   windows-package.sh BUILD_DIR QT_PREFIX VERSION
set -euo pipefail
# The installer compiler runs in a folder of its own: the paths it is given must be whole.
build=$(cd "${1:?usage: windows-package.sh BUILD_DIR QT_PREFIX VERSION}" && pwd)
qt=$(cd "${2:?}" && pwd) version=${3:?}
top=$(cd "$(dirname "$0")/.." && pwd)
cxx=x86_64-w64-mingw32-g++-posix
out="$build/package"
folder="$out/Orvane"
rm -rf "$out"
mkdir -p "$folder/platforms" "$folder/styles" "$folder/tools" "$folder/licenses"

cp "$build/src/app/orvane.exe" "$folder/"
# The viewer stand-in and the list generator are for trying and testing, not for the Start
# menu: a folder of their own.
cp "$build/tools/viewer-standin/orvane-viewer-standin.exe" \
    "$build/tools/make-list/orvane-make-list.exe" "$folder/tools/"
for module in Core Gui Widgets Network; do
    cp "$qt/bin/Qt6$module.dll" "$folder/"
done
cp "$qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
cp "$qt/plugins/styles/"*.dll "$folder/styles/"
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    cp "$($cxx -print-file-name=$dll)" "$folder/"
done
cp "$build/src/app/orvane.ico" "$folder/"

# The DLLs a binary imports that Windows itself does not provide.
system_dll() {
    case "${1,,}" in
    api-ms-win-* | kernel32.dll | user32.dll | gdi32.dll | shell32.dll | ole32.dll | \
        oleaut32.dll | advapi32.dll | comdlg32.dll | ws2_32.dll | winmm.dll | imm32.dll | \
        dwmapi.dll | uxtheme.dll | version.dll | netapi32.dll | userenv.dll | mpr.dll | \
        shlwapi.dll | msvcrt.dll | wtsapi32.dll | setupapi.dll | d3d9.dll | dxgi.dll | \
        d3d11.dll | crypt32.dll | iphlpapi.dll | secur32.dll | ncrypt.dll | bcrypt.dll | \
        dnsapi.dll | comctl32.dll | authz.dll | shcore.dll | winspool.drv | \
        opengl32.dll | d2d1.dll | dwrite.dll | ntdll.dll | dcomp.dll | powrprof.dll | \
        winhttp.dll | wininet.dll | rpcrt4.dll | synchronization.dll) return 0 ;;
    esac
    return 1
}
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }

# Windows finds a program's DLLs in the program's own folder only: the tools get copies of the
# DLLs they need, found import by import. Plugins they find through qt.conf, in the folders
# above them.
pending=("$folder"/tools/*.exe)
while [ ${#pending[@]} -gt 0 ]; do
    binary=${pending[0]}
    pending=("${pending[@]:1}")
    for dll in $(imports "$binary"); do
        system_dll "$dll" && continue
        if [ ! -f "$folder/tools/$dll" ] && [ -f "$folder/$dll" ]; then
            cp "$folder/$dll" "$folder/tools/"
            pending+=("$folder/tools/$dll")
        fi
    done
done
printf '[Paths]\r\nPrefix = ..\r\nPlugins = .\r\n' >"$folder/tools/qt.conf"
x86_64-w64-mingw32-strip --strip-unneeded "$folder"/*.exe "$folder"/*.dll "$folder"/*/*.dll \
    "$folder"/tools/*.exe

# Nothing may be missing: every DLL an executable or plugin imports is either the system's or
# in its folder (a plugin's is the program's).
missing=0
for binary in "$folder"/*.exe "$folder"/*.dll "$folder"/*/*.dll "$folder"/tools/*.exe; do
    home=$(dirname "$binary")
    case "$home" in "$folder"/platforms | "$folder"/styles) home=$folder ;; esac
    for dll in $(imports "$binary"); do
        if ! system_dll "$dll" && [ ! -f "$home/$dll" ]; then
            echo "${binary#"$folder"/} needs $dll, which is not in its folder" >&2
            missing=1
        fi
    done
done
[ $missing = 0 ]

# The licences, as text files with Windows line ends, all taken from this machine: Orvane's
# own, Qt's with the notices kept when Qt was built, the compiler's run-time libraries' and the
# installer's.
for notice in qt-source.txt qt-third-party.txt; do
    [ -s "$qt/notices/$notice" ] || {
        echo "$qt/notices/$notice is missing: run tools/build-qt-mingw.sh $qt once more" >&2
        exit 1
    }
done
exception=$(sed -n '/^GCC RUNTIME LIBRARY EXCEPTION$/,/presumption that third-party software is unaffected/p;
    /presumption that third-party software is unaffected/{n;p;q}' \
    /usr/share/doc/gcc-mingw-w64-base/copyright)
[ -n "$exception" ] || { echo "no GCC Runtime Library Exception in gcc-mingw-w64-base" >&2; exit 1; }
qt_version=$(sed -n 's/^set(PACKAGE_VERSION "\([0-9.]*\)")/\1/p' \
    "$qt/lib/cmake/Qt6/Qt6ConfigVersionImpl.cmake" | head -1)
[ -n "$qt_version" ] || { echo "no Qt version found in $qt/lib/cmake/Qt6" >&2; exit 1; }
source_package=$(sed -n 's/^Package: //p' "$qt/notices/qt-source.txt")
source_version=$(sed -n 's/^Version: //p' "$qt/notices/qt-source.txt")
qt_options=$(sed -n 's/^Options: //p' "$qt/notices/qt-source.txt")
homepage=$(sed -n 's/^ORVANE_HOMEPAGE:STRING=//p' "$build/CMakeCache.txt")
if [ -n "$homepage" ]; then
    source_line="Its source code is available at $homepage, and beside this package as
Orvane-$version-source.tar.gz."
else
    source_line="Its source code is available from where you got this package, as
Orvane-$version-source.tar.gz."
fi
licenses="$folder/licenses"
cp "$top/LICENSE" "$licenses/GPL-3.0.txt"
cp /usr/share/common-licenses/LGPL-3 "$licenses/LGPL-3.0.txt"
sed -e "s|@QT_VERSION@|$qt_version|g" -e "s|@QT_SOURCE_PACKAGE@|$source_package|g" \
    -e "s|@QT_SOURCE_VERSION@|$source_version|g" -e "s|@QT_OPTIONS@|$qt_options|g" \
    "$top/packaging/windows/Qt.txt.in" >"$licenses/Qt.txt"
cp "$qt/notices/qt-third-party.txt" "$licenses/Qt-third-party.txt"
{
    echo "The GCC run-time libraries libstdc++-6.dll and libgcc_s_seh-1.dll are free software"
    echo "under the GNU General Public License, version 3 (GPL-3.0.txt), with this exception."
    echo "Copyright (C) Free Software Foundation, Inc."
    echo
    echo "$exception"
} >"$licenses/GCC-runtime-exception.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$licenses/MinGW-w64.txt"
cp /usr/share/doc/nsis/copyright "$licenses/NSIS.txt"
awk -v source="$source_line" -v version="$version" '
    { gsub(/@VERSION@/, version) }
    $0 == "@SOURCE_LINE@" { print source; next }
    { print }' "$top/packaging/windows/README-licenses.txt.in" >"$licenses/README.txt"
sed -i 's/\r*$/\r/' "$licenses"/*.txt
"$top/tools/check-package-licenses.sh" "$folder"

zip_name="Orvane-$version-win64.zip"
(cd "$out" && zip -qr "$zip_name" Orvane)

# The source of exactly this version: the commit, with the changes not yet committed.
if git -C "$top" rev-parse --git-dir >/dev/null 2>&1; then
    tree=$(git -C "$top" stash create 2>/dev/null || true)
    git -C "$top" archive --format=tar.gz --prefix="Orvane-$version/" \
        -o "$out/Orvane-$version-source.tar.gz" "${tree:-HEAD}"
else
    echo "Not a git checkout: no source archive made; offer the source you built from." >&2
fi

# The uninstaller removes exactly the installed files, then the folders they were in.
list="$out/uninstall-files.nsh"
{
    (cd "$folder" && find . -type f | sed 's|^\./||; s|/|\\|g' | sort |
        sed 's|^|  Delete "$INSTDIR\\|; s|$|"|')
    (cd "$folder" && find . -mindepth 1 -type d | sed 's|^\./||; s|/|\\|g' | sort -r |
        sed 's|^|  RMDir "$INSTDIR\\|; s|$|"|')
} >"$list"
size_kb=$(du -sk "$folder" | cut -f1)
# The script holds German texts in UTF-8.
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSOURCE="$folder" -DFILELIST="$list" \
    -DSIZE_KB="$size_kb" ${homepage:+-DHOMEPAGE="$homepage"} \
    -DOUTFILE="$out/Orvane-$version-win64-setup.exe" "$top/packaging/windows/orvane.nsi"

echo "Windows folder:    $folder"
echo "Windows zip:       $out/$zip_name"
echo "Windows installer: $out/Orvane-$version-win64-setup.exe"
[ ! -f "$out/Orvane-$version-source.tar.gz" ] ||
    echo "Source:            $out/Orvane-$version-source.tar.gz"
