#!/usr/bin/env bash
# Builds the Debian package with CPack and checks its control fields, its dependencies and its
# files with dpkg-deb, then the whole package with lintian and its metainfo with appstreamcli:
# any error or warning of theirs fails the test.
#
#   deb_test.sh <build folder> <output folder> <package version>
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$1
out=$2
version=$3

fail() {
    echo "deb_test.sh: FAILED: $*" >&2
    exit 1
}

rm -rf "$out"
mkdir -p "$out"
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log" >&2
    fail "cpack -G DEB (dpkg-shlibdeps comes with dpkg-dev: scripts/setup.sh --tests)"
fi
debs=("$out"/tintwell_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one tintwell_*.deb in $out"
deb=${debs[0]}
[[ $(basename "$deb") == "tintwell_${version}_$(dpkg --print-architecture).deb" ]] ||
    fail "unexpected file name $(basename "$deb")"
dpkg-deb --info "$deb"

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == tintwell ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version), expected $version"

# Qt 6 Widgets, Gui, Core and D-Bus (the desktop portal); whichever package brings the xcb platform
# plugin on this system (libqt6gui6 on Debian 12); xcb, the tool's own X connection; fontconfig,
# read at start beside Qt's set-up; the screen's size and drawing (RandR, DAMAGE) and the
# shared-memory reads of the picker; PipeWire (the live screen of Wayland desktops); the fonts
# behind "Arial".
depends=$(field Depends)
xcb_plugin=$(dpkg -S '*/qt6/plugins/platforms/libqxcb.so' | cut -d: -f1)
for package in libqt6widgets6 libqt6gui6 libqt6core6 libqt6dbus6 "$xcb_plugin" libxcb1 libfontconfig1 \
    libxcb-randr0 libxcb-damage0 libxcb-shm0 libpipewire-0.3-0 fonts-liberation2 libc6 libstdc++6; do
    [[ ", $depends," =~ ,\ "$package"[\ ,] ]] || fail "Depends lacks $package: $depends"
done
# The footer's manual opens through xdg-open where the desktop has no opener of its own.
[[ $(field Recommends) == xdg-utils ]] || fail "Recommends: $(field Recommends), expected xdg-utils"

# The same files as a plain install, under /usr, owned by root.
contents=$(dpkg-deb --contents "$deb")
# And the files only a Debian package has.
package_only="share/doc-base/tintwell
share/doc/tintwell/changelog.Debian.gz
share/lintian/overrides/tintwell"
diff -u <(LC_ALL=C sort "$here/installed-files.txt" <(echo "$package_only")) \
    <(awk '$6 !~ /\/$/ { sub(/^\.\/usr\//, "", $6); print $6 }' <<<"$contents" | LC_ALL=C sort) ||
    fail "the package's files differ from installed-files.txt and the Debian ones (- expected, + packed)"
awk '$2 != "root/root" { exit 1 }' <<<"$contents" || fail "files not owned by root/root"
grep -Eq '^-rwxr-xr-x .* \./usr/bin/tintwell$' <<<"$contents" || fail "usr/bin/tintwell not 0755"

# The licence in Debian's machine-readable form, and a changelog entry for this very version.
tree=$out/tree
dpkg-deb --extract "$deb" "$tree"
copyright=$tree/usr/share/doc/tintwell/copyright
[[ $(head -n 1 "$copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
    fail "copyright is not in the machine-readable format"
grep -qx "License: Expat" "$copyright" || fail "copyright does not give the MIT (Expat) licence"
grep -qx "Copyright: .* The Tintwell developers" "$copyright" || fail "copyright names no holder"
changes=$(zcat "$tree/usr/share/doc/tintwell/changelog.Debian.gz" | head -n 1)
[[ $changes == "tintwell ($version) "* ]] || fail "changelog's first entry is not $version: $changes"

# Built with Debian's hardening: a position-independent executable, relocations read-only and
# bound at start, fortified C library calls.
binary=$tree/usr/bin/tintwell
dynamic=$(readelf --dynamic --wide "$binary")
grep -q 'Flags: NOW PIE' <<<"$dynamic" || fail "usr/bin/tintwell is not PIE with -z now: $(grep FLAGS <<<"$dynamic")"
grep -q GNU_RELRO <<<"$(readelf --program-headers --wide "$binary")" ||
    fail "usr/bin/tintwell has no RELRO"
# __stack_chk_fail is the stack protector's; the fortified calls are the other __*_chk.
# (No grep -q at the end of a pipe: it may stop reading early and fail the pipe under pipefail.)
fortified=$(readelf --dyn-syms --wide "$binary" | grep -v __stack_chk_fail | grep -c ' __[a-z]*_chk@' || true)
((fortified > 0)) || fail "usr/bin/tintwell calls no fortified functions"

command -v lintian >/dev/null || fail "lintian not found; install it with scripts/setup.sh --tests"
# Information and pedantic tags are shown but allowed. lintian also checks the description's line
# lengths, the manual page and the changelog's form.
lintian --display-info --pedantic --fail-on error,warning "$deb" ||
    fail "lintian reports errors or warnings on $deb (see above)"
appstreamcli validate --no-net "$tree/usr/share/metainfo/org.tintwell.Tintwell.metainfo.xml" ||
    fail "appstreamcli validate: the packaged metainfo"
echo "deb_test.sh: passed: $deb"
