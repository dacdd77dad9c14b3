#!/usr/bin/env bash
# scripts/check-layers against small trees of one file each: every case writes one include
# line into one file and says whether the check must pass, or fail naming that line.
#
#   tests/layers/check_layers_test.sh CHECK_LAYERS
set -uo pipefail

check=${1:?usage: check_layers_test.sh PATH/TO/check-layers}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# FILE | INCLUDE LINE | pass or fail | what the failure says (fail only)
cases=(
    'game/agents/hero.cpp|#include "game/agents/agent.h"|pass'
    'game/agents/hero.cpp|#include "game/map/world.h"|pass'
    'game/agents/hero.cpp|#include "engine/winDX.h"|pass'
    'game/agents/hero.cpp|#include <vector>|pass'
    'game/flow/game.cpp|#include "game/screens/menu.h"|pass'
    'game/ui/screen_draw.h|#include "game/geometry.h"|pass'
    'game/current.h|#include "game/geometry.h"|pass'
    'engine/platform/sdl/window.cpp|#include <SDL2/SDL.h>|pass'
    'engine/platform/sdl/window.cpp|#include "SDL.h"|pass'
    'game/agents/hero.cpp|#include "game/world/effects.h"|fail|game/agents/ may not include game/world/'
    'game/agents/hero.cpp|  #  include "game/input/pad_input.h"|fail|game/agents/ may not include game/input/'
    'game/map/grid.h|#include "game/agents/agent.h"|fail|game/map/ may not include game/agents/'
    'game/ui/screen_draw.h|#include "game/level/hud.h"|fail|game/ui/ may not include game/level/'
    'game/level/notice.cpp|#include "game/flow/globals.h"|fail|game/level/ may not include game/flow/'
    'game/geometry.h|#include "game/ui/screen_draw.h"|fail|game/ may not include game/ui/'
    'game/cheats/god.cpp|#include "game/map/world.h"|fail|game/cheats/ has no place in the layers'
    'game/agents/hero.cpp|#include "game/cheats/god.h"|fail|game/cheats/ has no place in the layers'
    'game/world/map_loader.cpp|#include "engine/platform/platform.h"|fail|the game never includes the platform headers'
    'game/world/world_draw.cpp|#include <SDL2/SDL.h>|fail|the game never includes SDL'
    'game/level/hud.cpp|#include "SDL_ttf.h"|fail|the game never includes SDL'
    'engine/display.cpp|#include <SDL2/SDL.h>|fail|only engine/platform/ includes SDL'
    'engine/frame.cpp|#include "game/flow/game.h"|fail|the engine never includes the game'
)

failures=0
for entry in "${cases[@]}"; do
    IFS='|' read -r file include expect says <<<"$entry"
    tree="$work/tree"
    rm -rf "$tree"
    mkdir -p "$tree/game" "$tree/engine" "$(dirname "$tree/$file")"
    printf '// a case\n\n%s\n' "$include" >"$tree/$file"
    output=$("$check" "$tree" 2>&1)
    status=$?
    problem=""
    if [[ $expect == pass ]]; then
        [[ $status -eq 0 && -z $output ]] || problem="expected to pass, got status $status: $output"
    else
        if [[ $status -ne 1 ]]; then
            problem="expected status 1, got $status: $output"
        elif [[ $output != "$file:3: "*"$says"* ]]; then
            problem="expected \"$file:3: ... $says\", got: $output"
        fi
    fi
    if [[ -n $problem ]]; then
        echo "FAIL: $file with '$include': $problem"
        failures=$((failures + 1))
    fi
done

# Several bad includes: each is reported, in file order, and good ones in between are not.
tree="$work/tree"
rm -rf "$tree"
mkdir -p "$tree/game/agents" "$tree/engine"
printf '#include "game/world/world.h"\n#include "game/agents/agent.h"\n#include "game/input/controls.h"\n' \
    >"$tree/game/agents/agent.cpp"
output=$("$check" "$tree" 2>&1)
expected=$'game/agents/agent.cpp:1: #include "game/world/world.h": game/agents/ may not include game/world/, a layer above it\ngame/agents/agent.cpp:3: #include "game/input/controls.h": game/agents/ may not include game/input/, a layer above it'
if [[ $output != "$expected" ]]; then
    echo "FAIL: two bad includes of one file: got: $output"
    failures=$((failures + 1))
fi

# A tree without game/ is no tree to check.
mkdir -p "$work/empty"
"$check" "$work/empty" >/dev/null 2>&1
status=$?
if [[ $status -ne 2 ]]; then
    echo "FAIL: a tree without game/ gave status $status, not 2"
    failures=$((failures + 1))
fi

[[ $failures -eq 0 ]] && echo "check-layers: every case as expected"
exit $((failures > 0))
