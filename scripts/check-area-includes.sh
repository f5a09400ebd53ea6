#!/usr/bin/env bash
# Only the window itself (app/) knows the whole window: no other folder includes
# an app/ header, and the folders include each other in one direction only.
set -euo pipefail
cd "$(dirname "$0")/.."
areas=(settings errorlog controls serial transmit terminal analysis)

status=0
if found=$(grep -rl '#include "app/' "${areas[@]}"); then
    echo "Files outside app/ that include an app/ header:" >&2
    echo "$found" >&2
    status=1
fi

# Every include of another folder is an edge; tsort reports a loop among them.
edges=$(for folder in "${areas[@]}" app; do
    grep -rhoE '#include "[a-z]+/' "$folder" --include='*.h' --include='*.cpp' |
        sed -E 's|#include "([a-z]+)/|\1|' | sort -u |
        while read -r used; do
            if [[ "$used" != "$folder" ]]; then echo "$used $folder"; fi
        done
done)
if ! loops=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null); then
    echo "The folders include each other in a loop:" >&2
    echo "$loops" >&2
    status=1
fi
exit "$status"
