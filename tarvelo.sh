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
  help             show this text

Set-up installs Debian packages through scripts/bootstrap (sudo when not root).
Build trees: build/<preset> for the presets dev, release and ci (CMakePresets.json).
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

command=${1:-help}
if (($# > 0)); then shift; fi
case "$command" in
  play) cmd_play "$@" ;;
  test) cmd_test "$@" ;;
  bench) cmd_bench "$@" ;;
  help | -h | --help) usage ;;
  *)
    echo "tarvelo.sh: unknown command '$command'" >&2
    usage >&2
    exit 2
    ;;
esac
