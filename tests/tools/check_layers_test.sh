#!/usr/bin/env bash
# The layering check on small planted trees: a clean one passes; a widget header included
# from the core, an archive header from a platform layer and a sibling layer the library
# does not link each fail, naming the file and the include.
set -uo pipefail
check=${1:?check_layers.sh}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

plant() {  # plant <file> <include…>
    mkdir -p "$tmp/tree/$(dirname "$1")"
    local f=$1; shift
    : > "$tmp/tree/$f"
    for inc in "$@"; do echo "#include \"$inc\"" >> "$tmp/tree/$f"; done
}
expect() {  # expect <pass|fail> <name> [pattern in output]
    local out rc
    out=$("$check" "$tmp/tree" "$tmp/layers.txt" 2>&1); rc=$?
    if [ "$1" = pass ] && [ $rc -ne 0 ]; then
        echo "FAIL $2: expected to pass, got:"; echo "$out"; failures=$((failures + 1))
    elif [ "$1" = fail ] && { [ $rc -eq 0 ] || ! grep -qF -- "$3" <<<"$out"; }; then
        echo "FAIL $2: expected a failure naming '$3', got (rc $rc):"; echo "$out"; failures=$((failures + 1))
    else
        echo "ok   $2"
    fi
}

cat > "$tmp/layers.txt" <<'MAP'
core core
platform/widgets platform_widgets
platform/datasets platform_datasets core
platform/serial platform_serial
archive archive platform_datasets
views/common views_common core
views/krv views_krv views_common archive
views/vez views_vez views_common archive
views/statistics views_statistics views_krv archive
app app views_statistics views_vez archive platform_widgets
main.cpp pulse app
MAP

reset() { rm -rf "$tmp/tree"; plant core/text/charx.h; plant platform/widgets/led.h;
    plant platform/datasets/dataset.h core/text/charx.h; plant platform/serial/line.h;
    plant archive/store.h platform/datasets/dataset.h core/text/charx.h
    plant views/common/objects.h core/text/charx.h
    plant views/krv/form.h views/common/objects.h archive/store.h
    plant views/vez/pages/star.h views/common/objects.h
    plant views/statistics/list.cpp views/krv/form.h views/common/objects.h
    plant app/shell/shell.h views/statistics/list.h views/vez/pages/star.h views/krv/form.h
    plant app/archive/window.cpp app/shell/shell.h archive/store.h platform/widgets/led.h core/text/charx.h
    plant main.cpp app/shell/shell.h; }

reset
expect pass "clean tree (direct and transitive links)"

reset; plant core/ui/lamp.h platform/widgets/led.h
expect fail "widget header in the core" 'core/ui/lamp.h:1: includes "platform/widgets/led.h"'

reset; plant platform/datasets/file.h archive/store.h
expect fail "layer above its own" 'includes "archive/store.h" of layer archive, which is above'

reset; plant platform/serial/port.h platform/datasets/dataset.h
expect fail "sibling layer not linked" 'which its library platform_serial does not link'

reset; plant archive/loader.cpp platform/widgets/led.h
expect fail "lower layer not linked" 'archive/loader.cpp:1: includes "platform/widgets/led.h"'

reset; plant app/window.cpp tests/support/tempdir.h
expect fail "test header in a layer" 'app/window.cpp:1: includes "tests/support/tempdir.h"'

reset; plant views/krv/open.cpp views/vez/pages/star.h
expect fail "window family it does not link" 'views/krv/open.cpp:1: includes "views/vez/pages/star.h" of layer views/vez, which its library views_krv does not link'

reset; plant views/krv/report.cpp views/statistics/list.h
expect fail "family that links it included back" 'which its library views_krv does not link'

reset; plant views/vez/vezform.cpp app/shell/shell.h
expect fail "window family including the shell" 'includes "app/shell/shell.h" of layer app, which is above its own layer views/vez'

[ $failures -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
