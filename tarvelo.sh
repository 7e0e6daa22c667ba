#!/usr/bin/env bash
# Tarvelo's single entry point: installs what the project needs, then builds and runs it.
# Works from any directory; every step is safe to repeat (set-up and configure are no-ops when done).
set -euo pipefail

cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")"

JOBS=$(nproc)

usage() {
  cat <<EOF
Usage: ./tarvelo.sh COMMAND [ARGS...]

Commands:
  play [ARGS...]   set up, build the release game and run it (ARGS go to the game)
  test [ARGS...]   set up, check include rules, build the 'ci' preset and run the tests
                   (ARGS go to ctest, e.g. -R json)
  bench [ARGS...]  set up, build release with benchmarks and run each bench_* program
                   (ARGS go to every benchmark, e.g. --benchmark_filter=Merge)
  web [--check] [--serve [PORT]]
                   set up the browser build too (emscripten), build the libraries from Debian's
                   sources once (build/web-deps), then the game as a page in build/web/site;
                   --check opens it in headless Chromium and checks the first frame draws;
                   --serve then serves it on 127.0.0.1 (PORT, or any free one) and prints the URL
  help             show this text

Set-up installs Debian packages through scripts/bootstrap (sudo when not root).
Build trees: build/<preset> for the presets dev, release, ci and web (CMakePresets.json).
EOF
}

step() { printf '\n==> %s\n' "$*"; }

bootstrap() {
  step "set-up"
  scripts/bootstrap
}

cmd_test() {
  bootstrap
  step "include rules"
  tools/check-includes
  step "configure (ci)"
  cmake --preset ci
  step "build (ci, $JOBS jobs)"
  cmake --build --preset ci -j"$JOBS"
  step "test (ci, $JOBS jobs)"
  # The script's exit code is ctest's.
  exec ctest --preset ci -j"$JOBS" "$@"
}

cmd_play() {
  bootstrap
  step "configure (release)"
  cmake --preset release
  step "build tarvelo (release, $JOBS jobs)"
  cmake --build --preset release --target tarvelo -j"$JOBS"
  step "run"
  exec build/release/app/tarvelo/tarvelo "$@"
}

cmd_bench() {
  bootstrap
  step "configure (release, benchmarks on)"
  cmake --preset release -DTARVELO_BUILD_BENCH=ON
  step "build (release, $JOBS jobs)"
  cmake --build --preset release -j"$JOBS"

  local benches=()
  if [[ -d build/release/bench ]]; then
    mapfile -t benches < <(find build/release/bench -path '*/CMakeFiles' -prune -o \
      -type f -name 'bench_*' -perm -u+x -print | sort)
  fi
  if ((${#benches[@]} == 0)); then
    echo "tarvelo.sh: no bench_* programs were built under build/release/bench/" >&2
    return 1
  fi

  # Run every benchmark even when one fails, so a single failure does not hide the other figures.
  local failed=()
  for bench in "${benches[@]}"; do
    step "$bench"
    "$bench" "$@" || failed+=("$bench")
  done
  if ((${#failed[@]} > 0)); then
    echo "tarvelo.sh: failed: ${failed[*]}" >&2
    return 1
  fi
}

cmd_web() {
  local serve=0 check=0 port=0
  while (($# > 0)); do
    case "$1" in
      --serve)
        serve=1
        shift
        if (($# > 0)) && [[ $1 =~ ^[0-9]+$ ]]; then port=$1; shift; fi
        ;;
      --check) check=1; shift ;;
      *)
        echo "tarvelo.sh: web takes --check and --serve [PORT], not '$1'" >&2
        return 2
        ;;
    esac
  done
  bootstrap
  step "set-up (browser build)"
  scripts/bootstrap --web
  # The asset generators run on this machine: the browser build is given release builds of them.
  step "asset generators (release, $JOBS jobs)"
  cmake --preset release
  cmake --build --preset release --target icon-bake sfx-synth -j"$JOBS"
  step "libraries for the browser (built once into build/web-deps)"
  JOBS=$JOBS scripts/web-deps
  step "configure (web)"
  cmake --preset web -DTARVELO_HOST_ICON_BAKE="$PWD/build/release/tools/icon-bake/icon-bake" \
    -DTARVELO_HOST_SFX_SYNTH="$PWD/build/release/tools/sfx-synth/sfx-synth"
  step "build (web, $JOBS jobs)"
  cmake --build --preset web -j"$JOBS"

  local site=build/web/site
  step "the page: $site (bytes, and gzipped as a server would send them)"
  local total=0 zipped=0 size gz file
  for file in "$site"/*; do
    size=$(stat -c %s "$file")
    gz=$(gzip -9c "$file" | wc -c)
    total=$((total + size))
    zipped=$((zipped + gz))
    printf '%10d %10d  %s\n' "$size" "$gz" "${file##*/}"
  done
  printf '%10d %10d  total\n' "$total" "$zipped"

  if ((check)); then
    step "first frame in headless Chromium"
    local node_dir=build/web-node
    if [[ ! -d $node_dir/node_modules/playwright-core ]]; then
      npm install --prefix "$node_dir" --no-audit --no-fund playwright-core@1.66.1
    fi
    NODE_PATH=$PWD/$node_dir/node_modules node tests/web/first-frame.mjs "$site" build/web/first-frame.png
  fi
  if ((serve)); then
    step "serve"
    exec scripts/web-serve "$site" "$port"
  fi
}

command=${1:-help}
if (($# > 0)); then shift; fi
case "$command" in
  play) cmd_play "$@" ;;
  test) cmd_test "$@" ;;
  bench) cmd_bench "$@" ;;
  web) cmd_web "$@" ;;
  help | -h | --help) usage ;;
  *)
    echo "tarvelo.sh: unknown command '$command'" >&2
    usage >&2
    exit 2
    ;;
esac
