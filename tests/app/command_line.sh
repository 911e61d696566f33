#!/usr/bin/env bash
# The command line against the manual page: the options --help lists are the
# options the page lists, each that takes no value answers without a display
# and with status 0,
# an option of neither is refused with status 2, and the exit statuses the
# program ends with are the ones the page gives.
set -u
bin=$1 page=$2 version=$3
fail=0
bad() { echo "FAIL: $*"; fail=1; }

# The page's options: the tagged paragraphs of OPZIONI, "\-h ", " \-\-help" -> -h --help.
manual=$(awk '/^\.SH /{ inside = ($2 == "OPZIONI") } inside && prev == ".TP" { print } { prev = $0 }' "$page" |
    sed 's/\\-/-/g; s/"//g; s/,/ /g' | tr ' ' '\n' | grep '^-' | sort)
[ -n "$manual" ] || bad "the manual page lists no options under OPZIONI"

help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --help 2>/dev/null)
optionLines=$(awk '/^Opzioni:/{ inside = 1; next } inside && /^$/{ exit } inside' <<<"$help")
listed=$(grep -o -- '--\{0,1\}[a-z][a-z-]*' <<<"$optionLines" | grep '^-' | sort)
[ "$listed" = "$manual" ] || bad "--help lists $(echo $listed), the manual page $(echo $manual)"
# An option followed by its value's name (--pdf FILE) has its own tests.
valued=$(grep -o -- '--[a-z][a-z-]* [A-Z][A-Z]*' <<<"$optionLines" | cut -d' ' -f1)

statuses=()
for option in $listed; do
    grep -qx -- "$option" <<<"$valued" && continue
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin" "$option" 2>/tmp/luci-cl-err.$$)
    rc=$?
    err=$(cat /tmp/luci-cl-err.$$)
    if [ $rc -ne 0 ] || [ -z "$out" ] || [ -n "$err" ]; then
        bad "$option with no display: status $rc, stdout ${out:0:60}..., stderr $err"
    else
        echo "ok ($option, no display): $(head -n1 <<<"$out")"
    fi
    statuses+=($rc)
done
rm -f /tmp/luci-cl-err.$$
[ "$(env -u DISPLAY "$bin" --version)" = "luci-presepio $version (Qt $(env -u DISPLAY "$bin" -v | sed -n 's/.*(Qt \(.*\))$/\1/p'))" ] ||
    bad "--version does not start with luci-presepio $version: $("$bin" --version)"

# An option the page does not list: one line, status 2, no window.
runtime=$(mktemp -d)
err=$(XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen timeout 10 "$bin" --aiuto 2>&1 >/dev/null)
rc=$?
if [ $rc -ne 2 ] || [ "$(grep -c . <<<"$err")" -ne 1 ] || [[ $err != *"«--aiuto»"* ]]; then
    bad "--aiuto: status $rc: $err"
else
    echo "ok (--aiuto): $err"
fi
statuses+=($rc)
rmdir "$runtime"
# The same without a display: the option is judged before Qt looks for one.
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin" -style Fusion --bogus 2>&1 >/dev/null)
rc=$?
if [ $rc -ne 2 ] || [ "$(grep -c . <<<"$err")" -ne 1 ] || [[ $err != *"«--bogus»"* ]]; then
    bad "--bogus with no display: status $rc: $err"
else
    echo "ok (--bogus, no display): $err"
fi
# No display at all: the start-up's own status.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin" >/dev/null 2>&1
statuses+=($?)

documented=$(awk '/^\.SH /{ inside = ($0 ~ /STATO DI USCITA/) } inside && prev == ".TP" { print } { prev = $0 }' "$page" |
    sed 's/^\.B //' | sort -u)
seen=$(printf '%s\n' "${statuses[@]}" | sort -u)
[ "$seen" = "$documented" ] || bad "the program ended with $(echo $seen), the manual page gives $(echo $documented)"
[ $fail -eq 0 ] && echo "ok: options $(echo $listed), statuses $(echo $seen), as the manual page says"
exit $fail
