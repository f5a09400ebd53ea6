#!/usr/bin/env bash
# Checks the habits of the code that no compiler checks: every source formatted
# with the repository's .clang-format, the core library free of window code,
# only the window itself (app/) knowing the whole window, and the folders
# including each other in one direction only. (Warnings as errors are the
# builds' own: the presets tests and asan.)
#
# Each check is one function below that prints what it finds and returns
# non-zero on a finding; a new check is one more such function, added to the
# list at the end. Every check runs even after one fails, and the script fails
# if any did. It installs nothing: scripts/setup.sh does.
set -euo pipefail
cd "$(dirname "$0")/.."

# Sources of the repository: tracked ones and new ones not ignored.
sources() {
    git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.c'
}

# Folders that are not areas of the program.
not_areas=(app tests bench fuzz packaging scripts docs cmake)

# Area folders: settings/, serial/, terminal/ ...
areas() {
    local dir
    for dir in */; do
        dir=${dir%/}
        [[ -f $dir/CMakeLists.txt && " ${not_areas[*]} " != *" $dir "* ]] && echo "$dir"
    done
    return 0
}

# Core files: those at the root of an area folder (library varnolt_core); an
# area's widgets/ and window/ subfolders hold the other layers.
core_files() {
    local dir
    for dir in $(areas); do
        find "$dir" -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.h' \) | sort
    done
}

check_format() {
    local out
    if ! command -v clang-format >/dev/null; then
        echo "clang-format is missing (scripts/setup.sh installs it)"
        return 1
    fi
    out=$(sources | xargs -r clang-format --dry-run -Werror 2>&1) || {
        grep -E '^[^ ].*: (error|warning):' <<<"$out" | cut -d: -f1 | sort -u |
            sed 's/^/not formatted (clang-format -i): /'
        return 1
    }
}

# Qt's headers of the GUI modules, by name ("QColor", "QtGui/QColor", "QtGui").
gui_headers() {
    local qt module
    qt=$(qtpaths6 --query QT_INSTALL_HEADERS)
    for module in QtGui QtWidgets QtOpenGL QtOpenGLWidgets QtPrintSupport; do
        [[ -d $qt/$module ]] || continue
        echo "$module"
        find "$qt/$module" -maxdepth 1 -type f -name 'Q*' ! -name '*.h' -printf '%f\n' |
            sed "p; s|^|$module/|"
    done
}

check_core_includes() {
    local -A gui=()
    local header file line target found=0
    while read -r header; do gui[$header]=1; done < <(gui_headers)
    while read -r file; do
        while IFS= read -r line; do
            target=${line#*:}
            if [[ $target =~ ^#include\ *\"(app/|[^\"]*/(widgets|window)/) ]]; then
                echo "core file includes a window-side header: $file:$line"
                found=1
            elif [[ $target =~ ^#include\ *\<([^\>]*)\> && -n ${gui[${BASH_REMATCH[1]}]:-} ]]; then
                echo "core file includes a GUI header: $file:$line"
                found=1
            fi
        done < <(grep -n '^#include' "$file" || true)
    done < <(core_files)
    return "$found"
}

# The widgets know nothing of the window they are used in.
check_widget_includes() {
    local found folders dir
    folders=$(for dir in $(areas); do [[ -d $dir/widgets ]] && echo "$dir/widgets"; done)
    if found=$(grep -rnE '#include "(app/|[^"]*/window/)' $folders); then
        sed 's/^/widget file includes a window-side header: /' <<<"$found"
        return 1
    fi
}

check_app_includes() {
    local found
    if found=$(grep -rl '#include "app/' $(areas)); then
        sed 's/^/outside app\/, includes an app\/ header: /' <<<"$found"
        return 1
    fi
}

# Every include of another folder is an edge; tsort reports a loop among them.
check_folder_cycle() {
    local folder used edges loops
    edges=$(for folder in $(areas) app; do
        grep -rhoE '#include "[a-z]+/' "$folder" --include='*.h' --include='*.cpp' |
            sed -E 's|#include "([a-z]+)/|\1|' | sort -u |
            while read -r used; do
                if [[ "$used" != "$folder" ]]; then echo "$used $folder"; fi
            done
    done)
    if ! loops=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null); then
        echo "the folders include each other in a loop:"
        echo "$loops"
        return 1
    fi
}

# codecs/ is pure code on bytes and text (hex, code page, frame checks), used
# by every area and using none: core only, no include of another folder, and of
# Qt only Qt Core, so that a received byte's path needs nothing beyond it.
check_codecs_leaf() {
    local found qt qt_include line header
    [[ -d codecs ]] || return 0
    if [[ -d codecs/widgets || -d codecs/window ]]; then
        echo "codecs/ has a widgets/ or window/ layer; it is core only"
        return 1
    fi
    if found=$(grep -rnE '#include "' codecs | grep -vE '#include "codecs/'); then
        sed 's/^/codecs file includes another folder: /' <<<"$found"
        return 1
    fi
    qt=$(qtpaths6 --query QT_INSTALL_HEADERS)
    qt_include='#include *<(Qt[A-Za-z]*/)?(Q[A-Za-z]*)>'
    found=0
    while IFS= read -r line; do
        [[ $line =~ $qt_include ]] || continue
        header=${BASH_REMATCH[2]}
        if [[ ! -f $qt/QtCore/$header && $header != QtCore ]]; then
            echo "codecs file includes a Qt header outside Qt Core: $line"
            found=1
        fi
    done < <(grep -rnE '#include *<Q' codecs || true)
    return "$found"
}

# Areas talk through signals and slots, or through setters that app/WindowAreas
# calls: no member keeps a reference into another area's state (a const bool&),
# and no code writes a function into another object's member.
check_area_links() {
    local hits found=0 folders
    folders=$(areas)
    if hits=$(grep -rnE '^\s*const bool&\s*[A-Za-z_][A-Za-z0-9_]*;' --include='*.h' $folders app); then
        sed 's/^/a const bool\& member reads state another area writes: /' <<<"$hits"
        found=1
    fi
    if hits=$(grep -rnE '[A-Za-z_][A-Za-z0-9_]*(\.|->)[A-Za-z_][A-Za-z0-9_]* = \[' \
        --include='*.h' --include='*.cpp' $folders app); then
        sed "s/^/writes a function into another object's member: /" <<<"$hits"
        found=1
    fi
    return "$found"
}

checks=(check_format check_core_includes check_widget_includes check_app_includes
        check_folder_cycle check_codecs_leaf check_area_links)
failed=0
for check in "${checks[@]}"; do
    if "$check"; then
        echo "$check: ok"
    else
        echo "$check: FAILED"
        failed=1
    fi
done
exit "$failed"
