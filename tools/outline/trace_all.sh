#!/usr/bin/env bash
# Regenerates every item template and ItemData record from content/Sprites/Items/*.svg and every
# bag template from tools/outline/bags/*.json. The same sprites always give the same files.
# LUGORA_OUTLINE names an already built lugora_outline; otherwise it is built in BUILD_DIR.
set -euo pipefail
cd "$(dirname "$0")/../.."
export LC_ALL=C  # one file order everywhere

tool=${LUGORA_OUTLINE:-}
if [ -z "$tool" ]; then
    build_dir=${BUILD_DIR:-build/tools}
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUGORA_TESTS=OFF \
        -DLUGORA_BENCH=OFF >/dev/null
    cmake --build "$build_dir" --target lugora_outline >/dev/null
    tool=$build_dir/tools/outline/lugora_outline
fi

# lower_snake_case file stem to the PascalCase name of its template and record.
pascal() {
    local out="" part
    IFS=_ read -ra parts <<<"$1"
    for part in "${parts[@]}"; do
        out+="${part^}"
    done
    echo "$out"
}

failed=0
for sprite in content/Sprites/Items/*.svg; do
    [ -e "$sprite" ] || continue
    stem=$(basename "$sprite" .svg)
    name=$(pascal "$stem")
    "$tool" item content "Sprites/Items/$stem.svg" "templates/Items/$name.json" "Items/$name.json" ||
        failed=1
done
for source in tools/outline/bags/*.json; do
    name=$(basename "$source" .json)
    "$tool" bag content "$source" "templates/Bags/$name.json" || failed=1
done
exit $failed
