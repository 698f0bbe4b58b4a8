#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer target of bench/fuzz/ (or those named) for <seconds>,
# one core each, at most 8 at once, seeded from the test fixtures. Prints per target the time it ran,
# its executions and what it found; a run's findings are kept in build/fuzz/findings/<time>/<target>/,
# the corpus that grows from the seeds in build/fuzz/corpus/<target>/. Exits non-zero when anything was found.
#   bench/fuzz.sh <seconds> [target ...]      e.g. bench/fuzz.sh 600 PropertyListCoding
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
seconds=${1:?usage: bench/fuzz.sh <seconds> [target ...]}
shift
scripts/setup --fuzz

export CCACHE_BASEDIR="$top"
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "${QUAYLINE_BUILD_JOBS:-6}"

all=(PropertyListCoding StoredJson ProfileExport EdidParser DesktopEntry LauncherEntry UpdateFeed UpdateArchive
  DbusmenuLayout GtkMenus MprisMetadata ForecastResponse LocationForecast WeatherPlaces)
targets=("${@:-${all[@]}}")
fixtures=$top/tests
out=$top/build/fuzz
# The seeds of each target: test fixtures of the input it reads. Stored records are the objects
# inside the profile exports (profiles, configurations, items, stacks, widgets), each on its own.
# The D-Bus targets' bytes are their own encoding of message arguments; they start from nothing.
seeds() {
  case $1 in
    PropertyListCoding) ls "$fixtures"/app/fixtures/*.plist "$fixtures"/model/fixtures/profile-imports/*.plist ;;
    ProfileExport) ls "$fixtures"/model/fixtures/profile-imports/*.json ;;
    StoredJson)
      mkdir -p "$out/seeds/StoredJson"
      python3 - "$out/seeds/StoredJson" "$fixtures"/model/fixtures/profile-imports/*.json <<'PYTHON'
import hashlib, json, os, sys
def objects(value):
    if isinstance(value, dict):
        yield value
        for element in value.values(): yield from objects(element)
    elif isinstance(value, list):
        for element in value: yield from objects(element)
for path in sys.argv[2:]:
    try:
        document = json.load(open(path))
    except ValueError:
        continue
    for record in objects(document):
        text = json.dumps(record, separators=(",", ":"), sort_keys=True).encode()
        open(os.path.join(sys.argv[1], hashlib.sha1(text).hexdigest()), "wb").write(text)
PYTHON
      ls "$out"/seeds/StoredJson/* ;;
    EdidParser) ls "$fixtures"/platform/fixtures/edid/*.bin ;;
    DesktopEntry) ls "$fixtures"/core/fixtures/applications/*.desktop ;;
    UpdateFeed | UpdateArchive | ForecastResponse) ls "$top"/bench/fuzz/seeds/"$1"/* ;;
    WeatherPlaces) ls "$fixtures"/widgets/weather/fixtures/*.xml ;;
    LocationForecast) ls "$fixtures"/widgets/weather/fixtures/*.json ;;
  esac
}

findingsOfRun=$out/findings/$(date +%Y%m%d-%H%M%S)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$top/tests/support/lsan.supp:print_suppressions=0"
export QT_LOGGING_RULES="${QT_LOGGING_RULES:-qt.qpa.*=false;quayline.*=false}"
# Targets that write files (desktop entries, unpacked archives) write them to memory where there is room.
if [[ -d /dev/shm && -w /dev/shm ]]; then
  TMPDIR=$(mktemp -d /dev/shm/quayline-fuzz.XXXXXX)
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi
run() {
  local target=$1 corpus=$out/corpus/$1 findings=$findingsOfRun/$1
  mkdir -p "$corpus" "$findings"
  seeds "$target" | while read -r seed; do cp -n "$seed" "$corpus/"; done
  local started=$SECONDS
  "$out/bench/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" >"$out/$target.log" 2>&1 || true
  echo $((SECONDS - started)) >"$out/$target.seconds"
}

running=0
for target in "${targets[@]}"; do
  run "$target" &
  running=$((running + 1))
  if ((running >= 8)); then
    wait -n
    running=$((running - 1))
  fi
done
wait

found=0
printf '%-20s %8s %14s  %s\n' target seconds executions found
for target in "${targets[@]}"; do
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$target.log" | tail -1)
  findings=$(ls "$findingsOfRun/$target" | wc -l)
  what=nothing
  if ((findings > 0)); then
    what="$(ls "$findingsOfRun/$target" | tr '\n' ' ')in ${findingsOfRun#"$top"/}/$target"
    found=1
  fi
  printf '%-20s %8s %14s  %s\n' "$target" "$(cat "$out/$target.seconds")" "${executions:-?}" "$what"
done
exit $found
