#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds, and then starts the program (run),
# runs every test (test), makes the .deb under build/package (package) or
# runs the benchmarks (bench).
# Missing Debian packages are installed with apt-get, through sudo when not
# root.
set -euo pipefail
cd "$(dirname "$0")"

usage() { echo "usage: $0 run|test|package|bench" >&2; exit 2; }
[ $# -eq 1 ] || usage
mode=$1
case $mode in run|test|package|bench) ;; *) usage ;; esac

# Each command installs only what it uses: building and running the program
# first, then the tools of the command itself.
packages=(
    g++ cmake ninja-build pkg-config     # compiler and build tools
    qt6-base-dev                         # Qt 6 Widgets
    libxkbcommon-dev                     # keyboard maps for Qt's X and Wayland input, found at configure time
    nlohmann-json3-dev                   # JSON, for reading and writing plan files
    qt6-wayland                          # Qt's Wayland platform, for a Wayland desktop
    fonts-liberation2 fonts-comic-neue   # the windows' fonts
)
package_packages=(
    dpkg-dev file                        # the .deb and its library dependencies
    devscripts                           # hardening-check, run on the built program
    man-db                               # man, to check the manual page
)
bench_packages=(
    libbenchmark-dev libxcb1-dev         # Google Benchmark, and X for the harness
    xvfb openbox                         # the X server and window manager it measures on
)
# The tests also build and run the benchmarks once, and make and check the .deb.
test_packages=(
    libgtest-dev                         # GoogleTest
    locales                              # Italian locale data for a test
    desktop-file-utils appstream         # checking the menu entry and AppStream data
    shared-mime-info libxml2-utils       # checking the plan files' MIME type
    clang-14 libclang-rt-14-dev          # libFuzzer and its sanitizer runtimes
    "${bench_packages[@]}" "${package_packages[@]}"
)
case $mode in
    test) packages+=("${test_packages[@]}") ;;
    package) packages+=("${package_packages[@]}") ;;
    bench) packages+=("${bench_packages[@]}") ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        as_root=()
    elif command -v sudo >/dev/null 2>&1; then
        as_root=(sudo)
    else
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "Install them as root with: apt-get install ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "$mode" = run ]; then
    cmake --preset default
    cmake --build --preset default
    exec ./build/default/app/luci-presepio
elif [ "$mode" = package ]; then
    cmake --preset default
    cmake --build --preset default
    cpack --preset default
    # The package's own binary, FORTIFY included: the tests build for debugging.
    bash tests/install/hardening.sh deb "$(ls -t build/package/luci-presepio_*.deb | head -n1)"
elif [ "$mode" = bench ]; then
    cmake --preset bench
    cmake --build --preset bench
    exec ./build/bench/bench/luci_bench
else
    # The tests in a Debug build with warnings as errors (which also builds
    # the benchmarks and runs them once, briefly), the same tests under the
    # address and undefined-behaviour sanitizers, then a bounded run of each
    # fuzz target.
    jobs=$(nproc)
    for preset in ci asan fuzz; do
        cmake --preset $preset
        cmake --build --preset $preset
        ctest --preset $preset --parallel "$jobs"
    done
fi
