#!/usr/bin/env bash
# Installs what Tintwell needs on Debian 12:
#
#   setup.sh            what building and running the tool need (scripts/run.sh)
#   setup.sh --tests    that, and everything the tests need (scripts/test.sh)
#
# Installs nothing, and does not touch the package lists, when everything is already there.
set -euo pipefail

case ${1:-} in
    "") with_tests=0 ;;
    --tests) with_tests=1 ;;
    *)
        echo "usage: setup.sh [--tests]" >&2
        exit 2
        ;;
esac

# Building the tool and running it: on the user's display, or without one on a virtual display
# that run.sh takes a screenshot of (xvfb). The fonts that "Arial" and the dialogs' sans-serif
# face resolve to.
run_packages=(
    build-essential cmake pkg-config
    # The linker that lays out the code a start runs together (cmake/startup-layout.cmake).
    lld
    qt6-base-dev libx11-dev libxcb-shm0-dev libxcb-randr0-dev libxcb-damage0-dev
    libxcb-xinput-dev
    # The live screen of Wayland desktops: the ScreenCast portal's streams over PipeWire.
    libpipewire-0.3-dev
    fonts-liberation2 fontconfig
    xvfb
)

# Only the tests. Add a package the tests need here, one group per line with what it is for.
test_packages=(
    # Unit, in-process and end-to-end tests.
    libgtest-dev googletest qt6-qpa-plugins
    xdotool xclip x11-utils x11-xserver-utils
    # The benchmark's pointer moves, made through XTest from its own process (bench/armed_cpu.cpp).
    libxtst-dev
    # The startup probe's first picture, from the X server's damage reports (tools/startup_probe.cpp).
    libxdamage-dev
    # Reparenting window managers for the end-to-end tests that run under one.
    openbox fluxbox
    # A Wayland desktop for the tests: headless sway with XWayland, and a private session bus with
    # a stand-in desktop portal in Python.
    sway swaybg xwayland dbus dbus-bin python3-dbus python3-gi
    # The real desktop portal there, with the wlroots backend's Screenshot (grim; PipeWire, which
    # the backend will not start without), and the compositor's own pointer for the tests: a
    # small Wayland client built from its protocol's XML.
    xdg-desktop-portal xdg-desktop-portal-wlr grim pipewire libwayland-dev libwayland-bin
    # What a screen reader sees: the accessibility bus and its Python client.
    at-spi2-core python3-pyatspi
    # A live screen for the tests: PipeWire's session manager, which links the test's own producer
    # (tools/test_screen_stream.cpp) to the tool.
    wireplumber
    # The fuzz targets: clang with libFuzzer and the sanitizer runtimes.
    clang libclang-rt-14-dev
    # The icon, the install tree and the Debian package: rendering, the icon theme's folders,
    # validators, the manual page's checker, dpkg-shlibdeps, lintian, and a clean system to
    # install the package into.
    librsvg2-bin hicolor-icon-theme desktop-file-utils appstream man-db dpkg-dev lintian
    debootstrap
    # The Windows build: cross-compilers, icon tools, and Wine to test it (wine32 for i686).
    mingw-w64 icoutils file wine wine64 wine32:i386 fonts-wine
    libxrender1 libxrandr2 libxi6 libxcursor1 libxinerama1 libxfixes3 libxcomposite1
    libxrender1:i386 libxrandr2:i386 libxi6:i386 libxcursor1:i386 libxinerama1:i386
    libxfixes3:i386 libxcomposite1:i386
)

packages=("${run_packages[@]}")
((with_tests)) && packages+=("${test_packages[@]}")

# A name without an architecture means this machine's own (or an "all" package), even where
# another architecture's copy is installed beside it.
native=$(dpkg --print-architecture)
missing=()
for package in "${packages[@]}"; do
    arches=$(dpkg-query -W -f='${Architecture} ${Status}\n' "$package" 2>/dev/null |
        sed -n 's/ install ok installed$//p' || true)
    if [[ $package == *:* ]]; then
        [[ -n $arches ]] || missing+=("$package")
    else
        grep -qxE "$native|all" <<<"$arches" || missing+=("$package")
    fi
done
((${#missing[@]} == 0)) && exit 0

install=(apt-get install -y --no-install-recommends "${missing[@]}")
# wine32 is an i386 package.
add_i386=0
if [[ " ${missing[*]} " == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    add_i386=1
fi
if ((EUID != 0)); then
    echo "setup.sh: missing packages: ${missing[*]}" >&2
    echo "setup.sh: run as root:" >&2
    prefix=
    ((add_i386)) && prefix="dpkg --add-architecture i386 && "
    echo "  ${prefix}apt-get update && DEBIAN_FRONTEND=noninteractive ${install[*]}" >&2
    exit 1
fi
echo "setup.sh: installing ${missing[*]}"
((add_i386)) && dpkg --add-architecture i386
apt-get update
DEBIAN_FRONTEND=noninteractive "${install[@]}"
