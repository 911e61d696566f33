#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a desktop finds
# there: the program, its menu entry, its icon at every theme size it is
# drawn at (the arguments after the version), an AppStream description that
# validates, the MIME type of plan files that the entry opens, its manual
# page, its changelog and the example scene.
set -u
build=$1 app_id=$2 version=$3
shift 3
[ $# -gt 0 ] || { echo "FAIL: no icon sizes given"; exit 1; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/usr
fail=0
bad() { echo "FAIL: $*"; fail=1; }

cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }

[ -x "$prefix/bin/luci-presepio" ] || bad "no program in bin/"
desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
mime=$prefix/share/mime/packages/$app_id.xml
for f in "$desktop" "$metainfo" "$mime"; do [ -f "$f" ] || bad "missing ${f#"$root"}"; done

for size in "$@"; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    if [ ! -f "$icon" ]; then
        bad "no ${size}px icon"
    elif ! file "$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA"; then
        bad "icon ${size}px: $(file -b "$icon")"
    fi
done

grep -qx "Name\[it\]=.*" "$desktop" || bad "no Name[it]"
grep -qx "Comment\[it\]=.*" "$desktop" || bad "no Comment[it]"
grep -qx "Icon=$app_id" "$desktop" || bad "the entry does not name the installed icon"
grep -qx "Exec=luci-presepio %f" "$desktop" || bad "the entry does not start the program with the file opened"
grep -qx "MimeType=application/x-luci-presepio;" "$desktop" || bad "the entry does not open plan files"
desktop-file-validate "$desktop" || bad "desktop-file-validate"
appstreamcli validate --no-net --strict "$metainfo" || bad "appstreamcli validate"
# The tree as a whole: the component, its desktop entry and its icon together.
appstreamcli validate-tree --no-net "$root" || bad "appstreamcli validate-tree"

# The MIME type: well-formed, described in English and Italian, and what the
# desktop's database makes of a .presepio file once it is built from it.
if [ -f "$mime" ]; then
    xmllint --noout "$mime" || bad "the MIME file is not well-formed XML"
    for lang in '' ' xml:lang="it"'; do
        grep -q "<comment$lang>" "$mime" || bad "the MIME type has no comment${lang:+ in Italian}"
    done
    database=$(mktemp -d)
    mkdir -p "$database/packages"
    cp "$mime" "$database/packages/"
    if ! update-mime-database "$database" >/dev/null 2>&1; then
        bad "update-mime-database refuses the MIME file"
    elif ! grep -q '^application/x-luci-presepio:\*\.presepio$' "$database/globs"; then
        bad "*.presepio is not application/x-luci-presepio: $(cat "$database/globs")"
    fi
    rm -rf "$database"
fi

# The manual page and the changelog, readable by man and zcat; the changelog's
# newest entry is the version built.
man=$prefix/share/man/man1/luci-presepio.1.gz
changelog=$prefix/share/doc/luci-presepio/changelog.gz
if [ ! -f "$man" ]; then
    bad "no manual page"
else
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$man" 2>&1 >/dev/null)
    [ -z "$warnings" ] || bad "the manual page: $warnings"
    for section in NOME SINTASSI DESCRIZIONE ENGLISH; do
        zgrep -qx "\.SH $section" "$man" || bad "the manual page has no $section section"
    done
fi
if [ ! -f "$changelog" ]; then
    bad "no changelog"
else
    zcat "$changelog" | head -n1 | grep -q "^luci-presepio ($version) " || bad "the changelog does not start with $version"
fi

# The example scene, as it is in the source and the program's own copy.
example=$prefix/share/luci-presepio/esempio.presepio
source_example=$(dirname "$0")/../../examples/esempio.presepio
if [ ! -f "$example" ]; then
    bad "no example scene"
elif ! cmp -s "$example" "$source_example"; then
    bad "the installed example scene differs from examples/esempio.presepio"
fi

# lintian's overrides: Italian words are not English misspellings.
overrides=$prefix/share/lintian/overrides/luci-presepio
grep -q '^luci-presepio: typo-in-manual-page serie series' "$overrides" 2>/dev/null || bad "no lintian overrides for the Italian words"

extra=$(cd "$root" && find . -type f | grep -v -e '^./usr/bin/luci-presepio$' -e '^./usr/share/applications/' \
    -e '^./usr/share/metainfo/' -e '^./usr/share/icons/hicolor/' -e "^./usr/share/mime/packages/$app_id.xml\$" \
    -e '^./usr/share/man/man1/luci-presepio.1.gz$' -e '^./usr/share/doc/luci-presepio/changelog.gz$' \
    -e '^./usr/share/luci-presepio/esempio.presepio$' -e '^./usr/share/lintian/overrides/luci-presepio$')
[ -z "$extra" ] || bad "installed besides: $extra"

[ $fail -eq 0 ] && echo "ok: installed and valid"
exit $fail
