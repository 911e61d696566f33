#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds, and then starts the program (run),
# runs every test (test), makes the .deb under build/package (package) or
# runs the benchmarks (bench). `./build.sh --list COMMAND` prints the Debian
# packages that COMMAND needs, one a line, and does nothing else.
# Missing Debian packages are installed with apt-get, through sudo when not
# root. Every step that takes more than a moment says first what it runs, and
# every failure ends with what to do next.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
    echo "usage: $0 run|test|package|bench" >&2
    echo "       $0 --list run|test|package|bench" >&2
    exit 2
}
list_only=false
if [ $# -eq 2 ] && [ "$1" = --list ]; then
    list_only=true
    shift
fi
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
)
# The windows' fonts and Qt's Italian translations, which the .deb depends on too.
mapfile -t runtime < <(grep -v -e '^#' -e '^ *$' packaging/runtime-depends)
packages+=("${runtime[@]}")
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
    locales                              # the Italian and US English locales the window tests also run under
    desktop-file-utils appstream         # checking the menu entry and AppStream data
    shared-mime-info libxml2-utils       # checking the plan files' MIME type
    clang-14 libclang-rt-14-dev          # libFuzzer and its sanitizer runtimes
    gcc-avr avr-libc arduino-core-avr    # compiling the exported Arduino sketches
    simavr libsimavr-dev libelf-dev      # and running them on a simulated board
    poppler-utils                        # reading the program's PDFs back as a reader does
    "${bench_packages[@]}" "${package_packages[@]}"
)
# What every command needs, for one root round that covers them all.
every_package=("${packages[@]}" "${test_packages[@]}")
case $mode in
    test) packages+=("${test_packages[@]}") ;;
    package) packages+=("${package_packages[@]}") ;;
    bench) packages+=("${bench_packages[@]}") ;;
esac

if $list_only; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

say() { printf '==> %s\n' "$*"; }
# The last words of a failed run: what went wrong and the next thing to do.
give_up() {
    local what=$1; shift
    printf 'build.sh: %s\n' "$what" >&2
    local next
    for next in "$@"; do printf '  %s\n' "$next" >&2; done
    exit 1
}
# Runs one long step: a line that says what runs, the tool's own output, how
# long it took; on failure, the next thing to do.
step() {
    local what=$1 next=$2; shift 2
    local start=$SECONDS
    say "$what"
    "$@" || give_up "this step failed: $*" "$next"
    printf '    (%d s)\n' $((SECONDS - start))
}
again="then run ./build.sh $mode again"
# The tests ctest reports as skipped, each with the reason it printed.
why_skipped() {
    local log=build/$1/Testing/Temporary/LastTest.log
    [ -f "$log" ] || return 0
    awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3 }
         /: Skipped$/ { getline why; print "    skipped: " name ": " why }' "$log"
}

# apt-get's status lines (APT::Status-Fd) as one line of progress, every
# other line of its output and dpkg's into the log.
show_progress() {
    local log=$1 line label percent shown=-1 was=
    local tty=false
    [ -t 1 ] && tty=true
    while IFS= read -r line; do
        case $line in
            dlstatus:*) label="downloading" ;;
            pmstatus:*) label="unpacking and setting up" ;;
            *) printf '%s\n' "$line" >>"$log"; continue ;;
        esac
        IFS=: read -r _ _ percent _ <<<"$line"
        percent=${percent%%.*}
        [[ $percent =~ ^[0-9]+$ ]] || continue
        [ "$label" = "$was" ] && [ "$percent" -eq "$shown" ] && continue
        if [ "$label" != "$was" ]; then
            if $tty && [ -n "$was" ]; then printf '\n'; fi
            was=$label shown=-1
        fi
        if $tty; then
            printf '\r    %s: %3d %%' "$label" "$percent"
        elif [ $((percent / 10)) -ne $((shown / 10)) ]; then
            printf '    %s: %d %%\n' "$label" "$percent"
        fi
        shown=$percent
    done
    if $tty && [ $shown -ge 0 ]; then printf '\n'; fi
}

# Root rights for apt-get and locale-gen: none needed as root, else sudo's.
# Sets as_root; on failure says why (no sudo, sudo wants a password and there
# is no terminal to ask it on, no sudo rights) and gives the su line.
as_root=()
have_root=false
get_root() {
    local by_root=$1
    $have_root && return 0
    have_root=true
    [ "$(id -u)" -eq 0 ] && return 0
    local su_line="su -c '$by_root'"
    # Without sudo every command needs root: one round can serve them all.
    if [ "$mode" != test ]; then
        su_line+=$'\n'"  (or, for ./build.sh test as well in the same round:"$'\n'"  su -c 'apt-get update && apt-get install --no-install-recommends ${every_package[*]}')"
    fi
    if ! command -v sudo >/dev/null 2>&1; then
        give_up "there is no sudo here to install them with." \
            "Install them as root, for example with su (it asks for root's password):" \
            "$su_line" \
            "$again."
    fi
    # Groups that Debian's sudoers and its derivatives let use sudo.
    local in_group=false
    if id -nG | tr ' ' '\n' | grep -qx -e sudo -e admin -e wheel; then in_group=true; fi
    if sudo -n true 2>/dev/null; then
        as_root=(sudo)
        return 0
    fi
    # sudo asks for the password on the terminal; a script, a pipe or
    # `su - user -c` has none, and then sudo cannot ask at all.
    if ! { : </dev/tty; } 2>/dev/null; then
        if $in_group; then
            give_up "sudo wants $(id -un)'s password, and there is no terminal here to ask it on." \
                "Run ./build.sh $mode from a terminal, or install the packages as root (it asks for root's password):" \
                "$su_line" \
                "$again."
        fi
        give_up "sudo gives $(id -un) no root rights here ($(id -un) is not in the sudo group), and there is no terminal to ask a password on." \
            "Install the packages as root instead:" \
            "$su_line" \
            "or ask whoever administers this machine to add you to the sudo group (su -c 'adduser $(id -un) sudo', then log in again)," \
            "$again."
    fi
    say "Asking sudo for root rights (it may ask for your password)"
    if ! sudo true; then
        if $in_group; then
            give_up "sudo did not give root rights (a wrong password three times, or sudo refused: its message is above)." \
                "Run ./build.sh $mode again and type your own password, or install the packages as root:" \
                "$su_line" \
                "$again."
        fi
        give_up "sudo gives $(id -un) no root rights here." \
            "Install the packages with root's password instead:" \
            "$su_line" \
            "or ask whoever administers this machine to add you to the sudo group (su -c 'adduser $(id -un) sudo', then log in again)," \
            "$again."
    fi
    as_root=(sudo)
}

# Where apt reads its sources from, for the messages: the list and the
# folder apt itself is configured with, as far as they exist.
apt_sources() {
    local SL=/etc/apt/sources.list SP=/etc/apt/sources.list.d/ found=() f
    eval "$(apt-config shell SL Dir::Etc::sourcelist/f SP Dir::Etc::sourceparts/d 2>/dev/null)"
    [ -s "$SL" ] && found+=("$SL")
    for f in "$SP"*.list "$SP"*.sources; do
        [ -f "$f" ] && found+=("$f")
    done
    if [ ${#found[@]} -eq 0 ]; then
        printf 'no sources at all (neither %s nor anything in %s)' "$SL" "$SP"
    else
        printf '%s' "${found[*]}"
    fi
}

install_missing() {
    local missing=("$@")
    local list="${missing[*]}"
    local by_root="apt-get update && apt-get install --no-install-recommends $list"
    say "Debian packages missing (${#missing[@]}): $list"
    get_root "$by_root"
    mkdir -p build
    local log
    log=$(pwd)/build/apt-install.log
    : >"$log"
    local root_env=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive LC_ALL=C)
    local apt=("${root_env[@]}" apt-get)
    local offline="check the network and the sources apt read ($(apt_sources)), $again."

    # apt-get update ends with status 0 when a mirror cannot be reached, and
    # only warns; its messages go to the log and are looked at here, so that
    # the failure is told now and not as "Unable to locate package" later.
    say "Updating Debian's package lists (apt-get update)"
    local start=$SECONDS
    local update_status=0
    "${apt[@]}" update -q --error-on=any >>"$log" 2>&1 || update_status=$?
    local unreachable
    unreachable=$(grep -E -m 3 '^(W|E|Err): *(Failed to fetch|Could not resolve|Temporary failure resolving|Unable to connect|Some index files failed)|^Err:' "$log" || true)
    if [ -n "$unreachable" ]; then
        printf '%s\n' "--- from $log:" "$unreachable" >&2
        give_up "apt-get update could not fetch Debian's package lists: a mirror cannot be reached." \
            "apt read its sources from $(apt_sources)." \
            "Check the network (and a proxy, if this machine needs one) and those sources, $again."
    fi
    if [ "$update_status" -ne 0 ]; then
        echo "--- the end of $log:" >&2
        tail -n 15 "$log" >&2
        give_up "apt-get update failed (status $update_status); its messages are above." \
            "apt read its sources from $(apt_sources); $again."
    fi
    printf '    (%d s)\n' $((SECONDS - start))
    # What apt would do, from its own summary: packages, download, disk.
    local summary
    summary=$("${apt[@]}" install --assume-no --no-install-recommends "${missing[@]}" 2>/dev/null || true)
    local count size disk
    count=$(sed -n 's/.* \([0-9][0-9]*\) newly installed.*/\1/p' <<<"$summary")
    size=$(sed -n 's/^Need to get \([0-9.,]* [kMG]*B\)\(\/[0-9.,]* [kMG]*B\)\{0,1\} of archives\./\1/p' <<<"$summary")
    disk=$(sed -n 's/^After this operation, \([0-9.,]* [kMG]*B\) of additional.*/\1/p' <<<"$summary")
    if [ -n "$count" ]; then
        say "Installing $count packages (these ${#missing[@]} and what they need): ${size:-nothing} to download, ${disk:-no} more space on disk"
    else
        say "Installing the packages with what they depend on"
    fi
    say "apt-get's and dpkg's messages go to $log"
    local start=$SECONDS
    set +e
    # apt's status on descriptor 3 (sudo passes no other, hence the shell
    # as root), its own output and dpkg's on stderr into the log: a
    # maintainer script writing to the status pipe fails with an I/O error.
    "${root_env[@]}" sh -c 'exec apt-get "$@" 3>&1 1>&2' apt-get \
        install -y -q --no-install-recommends -o Dpkg::Use-Pty=0 -o APT::Status-Fd=3 "${missing[@]}" 2>>"$log" |
        show_progress "$log"
    local status=${PIPESTATUS[0]}
    set -e
    if [ "$status" -ne 0 ]; then
        echo "--- the end of $log:" >&2
        tail -n 25 "$log" >&2
        give_up "apt-get could not install the packages (status $status)." \
            "The whole log is $log; a network failure shows there as \"Failed to fetch\" or \"Could not resolve\": $offline" \
            "To install them by hand: ${as_root[*]:+${as_root[*]} }apt-get install --no-install-recommends $list"
    fi
    printf '    (%d s)\n' $((SECONDS - start))
    # What this script asked apt for, so that it can be removed again (see
    # the README); what they depend on goes with them, as apt marked it.
    printf '%s\n' "${missing[@]}" >>build/installed-packages.txt
}

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] || install_missing "${missing[@]}"

# The window tests run once more under each of these languages (see
# tests/ui/CMakeLists.txt): their data is generated from the locales package.
if [ "$mode" = test ]; then
    missing_locales=()
    for l in it_IT.UTF-8 en_US.UTF-8; do
        locale -a 2>/dev/null | grep -qix "${l%.UTF-8}.utf8" || missing_locales+=("$l")
    done
    if [ ${#missing_locales[@]} -gt 0 ]; then
        # Each one's line in /etc/locale.gen taken out of its comment, or added.
        enable='for l in "$@"; do sed -i "s/^# *\($l UTF-8\)/\1/" /etc/locale.gen; grep -qx "$l UTF-8" /etc/locale.gen || echo "$l UTF-8" >>/etc/locale.gen; done; locale-gen'
        get_root "sh -c '\''$enable'\'' sh ${missing_locales[*]}"
        step "Generating the locales the window tests also run under: ${missing_locales[*]} (locale-gen)" \
            "locale-gen's messages are above; /etc/locale.gen lists the locales it makes; $again." \
            "${as_root[@]}" sh -c "$enable" sh "${missing_locales[@]}"
    fi
fi

jobs=$(nproc)
configure_failed="CMake's messages above say what it missed; $again (rm -rf build/PRESET starts that folder afresh)."
build_failed="the compiler's messages are above; $again."
build() {
    local preset=$1 what=$2
    step "Configuring $what (cmake --preset $preset)" "${configure_failed/PRESET/$preset}" cmake --preset "$preset"
    step "Building $what in build/$preset on $jobs cores (cmake --build --preset $preset)" "$build_failed" \
        cmake --build --preset "$preset"
}

if [ "$mode" = run ]; then
    build default "the release"
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        say "Built ./build/default/app/luci-presepio; not started: there is no display here (DISPLAY and WAYLAND_DISPLAY are unset)."
        echo "    Start it from a terminal of a graphical session with ./build/default/app/luci-presepio"
        exit 0
    fi
    say "Starting ./build/default/app/luci-presepio"
    exec ./build/default/app/luci-presepio
elif [ "$mode" = package ]; then
    build default "the release"
    step "Making the Debian package in build/package (cpack --preset default)" \
        "cpack's messages are above; its log is under build/package/_CPack_Packages; $again." cpack --preset default
    # The package's own binary, FORTIFY included: the tests build for debugging.
    deb=$(ls -t build/package/luci-presepio_*.deb | head -n1)
    step "Checking the hardening of the binary in $deb" \
        "the build lost a hardening flag: see the lines marked no above, and the flags in cmake/." \
        bash tests/install/hardening.sh deb "$deb"
    say "Done. Install it with: sudo apt install ./$deb"
elif [ "$mode" = bench ]; then
    build bench "the benchmarks"
    say "Running the benchmarks (a few minutes; an X server of their own is started and stopped)"
    exec ./build/bench/bench/luci_bench
else
    # The tests in a Debug build with warnings as errors (which also builds
    # the benchmarks and runs them once, briefly), the same tests under the
    # address and undefined-behaviour sanitizers, then a bounded run of each
    # fuzz target.
    rerun="ctest --preset PRESET --rerun-failed --output-on-failure shows what the failing tests printed."
    build ci "the tests (Debug, warnings as errors)"
    step "Running every test, and the benchmarks once, on $jobs cores (ctest --preset ci)" "${rerun/PRESET/ci}" \
        ctest --preset ci --parallel "$jobs"
    why_skipped ci
    build asan "the tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    step "Running every test under the sanitizers (ctest --preset asan)" "${rerun/PRESET/asan}" \
        ctest --preset asan --parallel "$jobs"
    why_skipped asan
    build fuzz "the fuzz targets (clang-14, libFuzzer)"
    seconds=$(sed -n 's/^LUCI_FUZZ_SECONDS:[A-Z]*=//p' build/fuzz/CMakeCache.txt)
    step "Fuzzing: each target runs${seconds:+ for $seconds s}, side by side (ctest --preset fuzz)" \
        "${rerun/PRESET/fuzz} The input that broke a target is under build/fuzz/fuzz/artifacts/." \
        ctest --preset fuzz --parallel "$jobs"
    say "Every test passed."
fi
