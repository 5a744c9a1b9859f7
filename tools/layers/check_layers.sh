#!/usr/bin/env bash
# Layering check: reads the #include "…" lines of every source of every layer and fails
# when a file includes a header of a layer above its own, or of a layer its library does
# not link. Usage: check_layers.sh <source root> <layers.txt>
#
# layers.txt (written by CMake, see cmake/PulseTargets.cmake) has one line per library:
#     <folder> <library> <linked layer libraries…>
# The direction, bottom to top: core → platform/* → sensor, archive → views/* → app → main.cpp.
# Within a layer, a library (a window family of views/) may include only the libraries it
# links: a family that opens another's window says so in its link list.
set -euo pipefail
root=${1:?source root}
map=${2:?layers.txt}
[ -f "$map" ] || { echo "check_layers: no layer map $map" >&2; exit 2; }

cd "$root"
files=()
while read -r folder lib _; do
    [ -n "$folder" ] || continue
    if [ "$folder" = main.cpp ]; then
        [ -f main.cpp ] && files+=(main.cpp)
    elif [ -d "$folder" ]; then
        while IFS= read -r f; do files+=("$f"); done < <(find "$folder" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
    fi
done < "$map"

[ ${#files[@]} -gt 0 ] || { echo "check_layers: no sources found under $root" >&2; exit 2; }

grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${files[@]}" /dev/null | awk -v map="$map" '
function rank(folder) {
    if (folder == "core") return 0
    if (folder ~ /^platform\//) return 1
    if (folder == "sensor" || folder == "archive") return 2
    if (folder == "views" || folder ~ /^views\//) return 3
    if (folder == "app" || folder ~ /^app\//) return 4
    if (folder == "main.cpp") return 5
    return -1
}
# The layer whose folder is the longest prefix of a path, or "".
function layerOf(path,    best, f) {
    best = ""
    for (f in libOf) {
        if ((path == f || index(path, f "/") == 1) && length(f) > length(best)) best = f
    }
    return best
}
function closure(lib,    i, n, parts, k) {
    if (lib in done) return
    done[lib] = 1
    n = split(direct[lib], parts, " ")
    for (i = 1; i <= n; i++) {
        if (parts[i] == "") continue
        closure(parts[i])
        reach[lib, parts[i]] = 1
        for (k in libFolder) if ((parts[i], libFolder[k]) in reach) reach[lib, libFolder[k]] = 1
    }
}
BEGIN {
    while ((getline line < map) > 0) {
        n = split(line, p, " ")
        if (n < 2) continue
        libOf[p[1]] = p[2]
        libFolder[p[2]] = p[2]
        folderOfLib[p[2]] = p[1]
        d = ""
        for (i = 3; i <= n; i++) d = d " " p[i]
        direct[p[2]] = d
    }
    for (l in libFolder) closure(l)
    bad = 0
}
{
    # file:line:text
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    lineno = rest; sub(/:.*/, "", lineno)
    inc = rest; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
    own = layerOf(file)
    if (own == "") next
    if (inc ~ /^(tests|tools|bench)\//) {
        printf "%s:%s: includes \"%s\": a layer may not include tests, tools or benchmarks\n", file, lineno, inc
        bad = 1; next
    }
    target = layerOf(inc)
    if (target == "" || target == own) next
    ownLib = libOf[own]; targetLib = libOf[target]
    if (rank(target) > rank(own)) {
        printf "%s:%s: includes \"%s\" of layer %s, which is above its own layer %s\n", file, lineno, inc, target, own
        bad = 1
    } else if (!((ownLib, targetLib) in reach)) {
        printf "%s:%s: includes \"%s\" of layer %s, which its library %s does not link\n", file, lineno, inc, target, ownLib
        bad = 1
    }
}
END {
    if (bad) { print "layering check failed" > "/dev/stderr"; exit 1 }
    print "layering check passed"
}'
