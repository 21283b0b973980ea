#!/usr/bin/env bash
# Checks the source tree: the folders' includes form no cycle and never climb the layers below, every
# source file opens with what it holds and its licence, the C++ is formatted, and the shell scripts
# and the agents' JavaScript (ESLint, eslint.config.mjs) have no findings.
#
#   tools/lint.sh [includes|graph|headers|format|shell|js]...   (no argument: all but graph)
#
# "graph" prints the folders and their includes as a Graphviz digraph (dot -Tsvg draws it). A check
# that is switched off below says so and exits 77, which CTest reports as skipped.
# SPDX-License-Identifier: MIT
set -euo pipefail
# TARNO_LINT_ROOT checks another tree (the lint's own test gives it one with a cycle).
cd "${TARNO_LINT_ROOT:-$(dirname "$0")/..}"

# TARNO_LINT_FORMAT=off, TARNO_LINT_SHELL=off or TARNO_LINT_JS=off skips a check, e.g. where its tool
# is missing.
format_check=${TARNO_LINT_FORMAT:-on}
shell_check=${TARNO_LINT_SHELL:-on}
js_check=${TARNO_LINT_JS:-on}

readonly skipped=77
readonly cxx_roots=(src tools tests bench fuzz)
readonly include_roots=(src tools tests)

# The layers of src/, top to bottom: a folder includes folders of its own layer and of those below,
# never one above. The build says it first: each layer is a library of its own whose link check
# refuses a call into a layer above (tarno_layer in CMakeLists.txt). A folder that is not named takes the layer of the nearest named one it lies in.
readonly layers=(
    src/program
    src/app
    src/ui/frame
    "src/ui/about src/ui/preferences src/ui/welcome"
    src/ui
    src/settings
    src/input
    src/actions
    src/geometry
    src/accessibility
    src/core
    src/platform
)

# The layer of a folder (0 is the top); nothing for a folder outside them (tests, tools, bench).
layer_of() {
    local folder=$1 best=-1 best_length=0 i name
    for i in "${!layers[@]}"; do
        for name in ${layers[$i]}; do
            if [[ $folder == "$name" || $folder == "$name"/* ]] && [ ${#name} -gt "$best_length" ]; then
                best=$i
                best_length=${#name}
            fi
        done
    done
    if [ "$best" -ge 0 ]; then echo "$best"; fi
}

# The desktops that implement the seam side by side (the shared parts, qt/, xdg/ and xkb/, are none).
readonly desktops=(src/platform/sim src/platform/x11 src/platform/shell)

# The desktop a folder belongs to; nothing for a folder of none.
desktop_of() {
    local name
    for name in "${desktops[@]}"; do
        if [[ $1 == "$name" || $1 == "$name"/* ]]; then
            echo "$name"
            return
        fi
    done
}

# The C++ files of the project, one a line.
cxx_files() {
    local roots=()
    for root in "${cxx_roots[@]}"; do [ -d "$root" ] && roots+=("$root"); done
    find "${roots[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort
}

# The folder an include names, as seen from the file that holds it; nothing when it is a file the
# build makes (a .moc) or a system header.
included_folder() {
    local from_dir=$1 path=$2 root
    if [ -e "$from_dir/$path" ]; then
        dirname "$from_dir/$path"
        return
    fi
    for root in "${include_roots[@]}"; do
        if [ -e "$root/$path" ]; then
            dirname "$root/$path"
            return
        fi
    done
}

# "FROM TO" for every include that crosses from one folder into another, once each.
folder_edges() {
    local file dir path target
    while IFS= read -r file; do
        dir=$(dirname "$file")
        while IFS= read -r path; do
            target=$(included_folder "$dir" "$path")
            if [ -n "$target" ] && [ "$target" != "$dir" ]; then printf '%s %s\n' "$dir" "$target"; fi
        done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
    done < <(cxx_files)
}

check_includes() {
    local edges status=0
    edges=$(folder_edges | sort -u)
    # tsort fails on a loop; the includes named are those on one.
    if ! tsort <<<"$edges" >/dev/null 2>&1; then
        echo "tarno: the folders include each other in a cycle:" >&2
        local from to
        while read -r from to; do
            cycle_includes "$from"$'\n'"$to" | grep -F "  $from -> $to " >&2 || true
        done < <(edges_on_cycles <<<"$edges")
        status=1
    fi
    # An include that climbs to a higher layer, even where it closes no cycle yet.
    local from to from_layer to_layer
    while read -r from to; do
        from_layer=$(layer_of "$from")
        to_layer=$(layer_of "$to")
        if [ -n "$from_layer" ] && [ -n "$to_layer" ] && [ "$to_layer" -lt "$from_layer" ]; then
            echo "tarno: $from includes $to, which is above it:" >&2
            cycle_includes "$from"$'\n'"$to" | grep -F "  $from -> $to " >&2 || true
            status=1
        fi
    done <<<"$edges"
    # Above the seam nothing knows the X server.
    local x11
    x11=$(cxx_files | grep '^src/' | grep -v '^src/platform/x11/' |
        xargs grep -lE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(xcb|X11)/' || true)
    if [ -n "$x11" ]; then
        echo "tarno: these files above the seam include an xcb or X11 header:" >&2
        while IFS= read -r file; do echo "  $file" >&2; done <<<"$x11"
        status=1
    fi
    # Each desktop stands on the seam and the shared parts alone: none includes a sibling desktop.
    local sibling
    while read -r from to; do
        sibling=$(desktop_of "$to")
        if [ -n "$sibling" ] && [ "$(desktop_of "$from")" != "$sibling" ] && [ -n "$(desktop_of "$from")" ]; then
            echo "tarno: the desktop $from includes the desktop $to, a sibling of its own:" >&2
            cycle_includes "$from"$'\n'"$to" | grep -F "  $from -> $to " >&2 || true
            status=1
        fi
    done <<<"$edges"
    if [ "$status" -eq 0 ]; then echo "includes: $(wc -l <<<"$edges") folder dependencies, no cycle, none climbs"; fi
    return "$status"
}

# Of the "FROM TO" lines on standard input, those that lie on a cycle: TO leads back to FROM.
edges_on_cycles() {
    awk '
        { from[NR] = $1; to[NR] = $2; next_of[$1] = next_of[$1] " " $2 }
        function reaches(start, goal,    queue, seen, head, node, n, i, parts) {
            queue[1] = start; seen[start] = 1; head = 1; n = 1
            while (head <= n) {
                node = queue[head++]
                if (node == goal) return 1
                split(next_of[node], parts, " ")
                for (i in parts) if (!(parts[i] in seen)) { seen[parts[i]] = 1; queue[++n] = parts[i] }
            }
            return 0
        }
        END { for (e = 1; e <= NR; e++) if (reaches(to[e], from[e])) print from[e], to[e] }
    '
}

# The includes between the folders of a loop (one a line), with the files that make them.
cycle_includes() {
    local loop_folders=$1 file dir path target
    while IFS= read -r file; do
        dir=$(dirname "$file")
        grep -qxF "$dir" <<<"$loop_folders" || continue
        while IFS= read -r path; do
            target=$(included_folder "$dir" "$path")
            if [ -n "$target" ] && [ "$target" != "$dir" ] && grep -qxF "$target" <<<"$loop_folders"; then
                printf '  %s -> %s (%s includes "%s")\n' "$dir" "$target" "$file" "$path"
            fi
        done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
    done < <(cxx_files)
}

print_graph() {
    echo 'digraph folders {'
    echo '  rankdir=BT;'
    folder_edges | sort -u | while read -r from to; do printf '  "%s" -> "%s";\n' "$from" "$to"; done
    echo '}'
}

check_format() {
    if [ "$format_check" != on ]; then
        echo "format: switched off (TARNO_LINT_FORMAT=on switches it on)"
        return "$skipped"
    fi
    cxx_files | xargs clang-format --dry-run -Werror || return 1
    echo "format: every C++ file is formatted"
}

check_shell() {
    if [ "$shell_check" != on ]; then
        echo "shell: switched off (TARNO_LINT_SHELL=on switches it on)"
        return "$skipped"
    fi
    local scripts=()
    mapfile -t scripts < <(find tools tests bench packaging .ci -type f \( -name '*.sh' -o -name run \) 2>/dev/null | sort)
    shellcheck -x "${scripts[@]}" || return 1
    echo "shell: ${#scripts[@]} scripts, no findings"
}

# ESLint over the GNOME Shell agent, the KWin script and the tests' probes, as tools/install-deps.sh
# installed it.
check_js() {
    if [ "$js_check" != on ]; then
        echo "js: switched off (TARNO_LINT_JS=on switches it on)"
        return "$skipped"
    fi
    if [ ! -x node_modules/.bin/eslint ]; then
        echo "js: ESLint is not installed (tools/install-deps.sh installs it): skipped"
        return "$skipped"
    fi
    node_modules/.bin/eslint --max-warnings 0 agents tests eslint.config.mjs || return 1
    echo "js: the agents' and probes' JavaScript has no findings"
}

# Every source file opens with a line saying what it holds and, in its opening comment, its licence.
check_headers() {
    local file first bad=0
    while read -r file; do
        case $file in
            *.cpp | *.h | *.c | *.js | *.mjs) first='//' ;;
            *) first='#' ;;
        esac
        if ! awk -v c="$first" '
            NR == 1 && /^#!/ { next }
            /^# shellcheck / && !seen { next }
            !seen { seen = 1; if (index($0, c " ") != 1 || $0 ~ /^#(include|pragma|define)/) exit 1 }
            index($0, c) != 1 { exit 1 }
            /SPDX-License-Identifier: MIT/ { found = 1; exit 0 }
            END { exit found ? 0 : 1 }' "$file"; then
            echo "tarno: $file does not open with a line saying what it holds and its SPDX licence line" >&2
            bad=1
        fi
    done < <({
        cxx_files
        find tools tests bench fuzz packaging .ci -type f \( -name '*.sh' -o -name run -o -name '*.cmake' \) 2>/dev/null
        find . -name CMakeLists.txt -not -path './build*' -not -path './.git/*' 2>/dev/null | sed 's|^\./||'
        find agents tests \( -name '*.js' -o -name '*.mjs' \) 2>/dev/null
        echo eslint.config.mjs
    } | sort -u)
    [ "$bad" -eq 0 ] || return 1
    echo "headers: every source file says what it holds and its licence"
}

run() {
    case $1 in
        headers) check_headers ;;
        includes) check_includes ;;
        graph) print_graph ;;
        format) check_format ;;
        shell) check_shell ;;
        js) check_js ;;
        *)
            echo "tarno: unknown check \"$1\" (includes, graph, headers, format, shell or js)" >&2
            return 2
            ;;
    esac
}

if [ $# -eq 1 ]; then
    run "$1"
    exit
fi
[ $# -eq 0 ] && set -- includes headers format shell js
failed=0
for check in "$@"; do
    status=0
    run "$check" || status=$?
    [ "$status" -ne 0 ] && [ "$status" -ne "$skipped" ] && failed=1
done
exit "$failed"
