#!/usr/bin/env bash
# Runs hardening-check (devscripts) on the program as it is installed:
#   hardening.sh install <build folder> <build type>   cmake --install into a scratch prefix
#   hardening.sh deb <file.deb>                        the binary inside a package
# FORTIFY only exists in optimised builds, so a Debug build is checked
# without it. Debian 12's C start files (crt1.o, crti.o) carry no CET
# property, so no program linked with them can show "IBT, SHSTK" however
# it was compiled; what is checked instead is that the program's own code
# starts its functions with endbr64, which -fcf-protection puts there.
set -u
# hardening-check reads readelf's words, which follow the user's language.
export LC_ALL=C
mode=${1:-}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

command -v hardening-check >/dev/null || { echo "FAIL: hardening-check not found (Debian package devscripts)"; exit 1; }

options=(--nocfprotection)
case $mode in
install)
    [ $# -eq 3 ] || { echo "usage: $0 install <build folder> <build type>" >&2; exit 2; }
    cmake --install "$2" --prefix "$root/usr" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
    case $3 in
    Release | RelWithDebInfo | MinSizeRel) ;;
    *) options+=(--nofortify); echo "($3 build: FORTIFY is not checked, it needs optimisation)" ;;
    esac
    ;;
deb)
    [ $# -eq 2 ] || { echo "usage: $0 deb <file.deb>" >&2; exit 2; }
    dpkg-deb -x "$2" "$root" || { echo "FAIL: cannot unpack $2"; exit 1; }
    ;;
*)
    echo "usage: $0 install <build folder> <build type> | deb <file.deb>" >&2
    exit 2
    ;;
esac

bin=$root/usr/bin/luci-presepio
[ -x "$bin" ] || { echo "FAIL: no program in usr/bin"; exit 1; }
fail=0
hardening-check "${options[@]}" "$bin" || fail=1
# The start files bring two or three endbr64 of their own; the program's
# code brings hundreds.
marks=$(objdump -d --no-show-raw-insn "$bin" | grep -c 'endbr64')
if [ "$marks" -lt 50 ]; then
    echo "FAIL: only $marks endbr64 instructions: the program was not built with -fcf-protection"
    fail=1
else
    echo " endbr64 at function entries: $marks"
fi
[ $fail -eq 0 ] && echo "ok: hardened"
exit $fail
