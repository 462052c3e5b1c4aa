#!/usr/bin/env bash
# Installs the build into a staging prefix and validates the desktop entry and
# the AppStream data, builds the Debian package, inspects it, unpacks it into a
# scratch root and runs the installed programs from there.
# Usage: scripts/package-check.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
id=com.orbsoftware.OrbCashier

fail() { echo "FAIL: $*" >&2; exit 1; }

echo "== install into a staging prefix"
DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
stage=$work/stage/usr
for f in bin/orbcashier bin/orbcashier-cli share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg \
         share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/256x256/apps/$id.png \
         share/man/man1/orbcashier.1 share/man/man1/orbcashier-cli.1 \
         share/orbcashier/orb-fonts.conf share/mime/packages/$id.xml; do
    [ -e "$stage/$f" ] || fail "not installed: $f"
done
if [ -d "$(dirname "$0")/../help" ]; then
    [ -f "$stage/share/orbcashier/help/index.html" ] || fail "help book not installed"
fi

echo "== validators"
desktop-file-validate "$stage/share/applications/$id.desktop"
appstreamcli validate --no-net "$stage/share/metainfo/$id.metainfo.xml"
if command -v update-mime-database >/dev/null; then
    # The backup type is read by the desktop's MIME database, names and signature alike.
    cp -r "$stage/share/mime" "$work/mime"
    update-mime-database "$work/mime"
    grep -q 'application/x-orbcashier-backup:\*备份文件$' "$work/mime/globs" \
        || fail "the backup type's names are not in the MIME database"
fi
for page in orbcashier orbcashier-cli; do
    warnings=$(groff -k -man -Tutf8 -ww -z "$stage/share/man/man1/$page.1" 2>&1)
    [ -z "$warnings" ] || fail "man page $page: $warnings"
done

echo "== Debian package"
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" >/dev/null)
deb=$(ls "$work"/pkg/*.deb)
info=$(dpkg-deb -I "$deb")
echo "$info" | grep -E '^ (Package|Version|Depends):'
depends=$(echo "$info" | sed -n 's/^ Depends: //p')
for needed in libqt6core6 libqt6widgets6 libqt6sql6 libsodium libc6 libqt6sql6-sqlite qt6-qpa-plugins; do
    echo "$depends" | grep -q "$needed" || fail "Depends lacks $needed: $depends"
done
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/orbcashier ./usr/bin/orbcashier-cli ./usr/share/applications/$id.desktop \
         ./usr/share/man/man1/orbcashier-cli.1; do
    echo "$contents" | grep -q " $f\$" || fail "package lacks $f"
done

echo "== the installed programs"
dpkg-deb -x "$deb" "$work/root"
bin=$work/root/usr/bin
[ "$("$bin/orbcashier-cli" --version)" = "orbcashier-cli $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ] \
    || fail "orbcashier-cli --version: $("$bin/orbcashier-cli" --version)"
env -u DISPLAY "$bin/orbcashier" --help | grep -q '用法: orbcashier' || fail "orbcashier --help"
export XDG_CONFIG_HOME=$work/config
"$bin/orbcashier-cli" init --data "$work/Data" >/dev/null
[ "$("$bin/orbcashier-cli" sql "SELECT COUNT(*) FROM SYS_USER_TABLE")" = 0 ] || fail "new book from the installed tool"
"$bin/orbcashier-cli" check >/dev/null || fail "check of the new book"
echo "== the installed desktop program's first start (link window, demo company, logon)"
ORB_E2E_SMOKE=1 "$(dirname "$0")/../tests/e2e/e2e_orbcashier.sh" "$bin/orbcashier" "$bin/orbcashier-cli" \
    || fail "the installed program's first start"
echo "package check passed"
