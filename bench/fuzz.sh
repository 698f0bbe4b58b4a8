#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer target of bench/fuzz/ (or those named) for <seconds>,
# one core each, at most QUAYLINE_FUZZ_JOBS (8) at once, seeded from the test fixtures. Prints per target
# the time it ran, its executions and what it found; a run's findings are kept in
# build/fuzz/findings/<time>/<target>/, the corpus that grows from the seeds in build/fuzz/corpus/<target>/.
# Exits non-zero when anything was found. The build takes QUAYLINE_BUILD_JOBS (6) jobs.
#   bench/fuzz.sh <seconds> [target ...]      e.g. bench/fuzz.sh 600 PropertyListCoding
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
seconds=${1:?usage: bench/fuzz.sh <seconds> [target ...]}
shift
scripts/setup --fuzz

# The cache the other trees share, with its size: a smaller one here would empty it of theirs.
export top
source scripts/build-env
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "${QUAYLINE_BUILD_JOBS:-6}"

all=(PropertyListCoding StoredJson ProfileExport EdidParser DesktopEntry LauncherEntry UpdateFeed UpdateArchive
  DbusmenuLayout GtkMenus MprisMetadata ForecastResponse LocationForecast WeatherPlaces VoiceMemoDuration
  MarketplaceManifest WidgetBundle BundleArchive)
targets=("${@:-${all[@]}}")
fixtures=$top/tests
out=$top/build/fuzz
# The seeds of each target: test fixtures of the input it reads. Stored records are the objects
# inside the profile exports (profiles, configurations, items, stacks, widgets), each on its own.
# The D-Bus targets' bytes are their own encoding of message arguments; they start from nothing, as the voice
# memo boxes do. Widget bundle archives are the tests' good and hostile ones; bundle descriptions are the
# Info.plist of the good one (as XML and as binary) and the metadata its executable would carry.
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
    UpdateFeed | UpdateArchive | ForecastResponse | MarketplaceManifest) ls "$top"/bench/fuzz/seeds/"$1"/* ;;
    BundleArchive)
      mkdir -p "$out/seeds/BundleArchive"
      for kind in good link dotdot absolute twoTops; do
        python3 "$fixtures"/widgets/framework/marketplace/make_bundle_archive.py "$kind" \
          "$out/seeds/BundleArchive/$kind.zip" Example.bundle com.example.ticker 1 /tmp/escaped
      done
      ls "$out"/seeds/BundleArchive/* ;;
    WidgetBundle)
      mkdir -p "$out/seeds/WidgetBundle"
      python3 "$fixtures"/widgets/framework/marketplace/make_bundle_archive.py good "$out/seeds/WidgetBundle/good.zip" \
        Example.bundle com.example.ticker
      python3 - "$out/seeds/WidgetBundle" <<'PYTHON'
import json, os, plistlib, sys, zipfile
folder = sys.argv[1]
archive = os.path.join(folder, 'good.zip')
xml = zipfile.ZipFile(archive).read('Example.bundle/Contents/Info.plist')
os.remove(archive)
open(os.path.join(folder, 'Info.plist'), 'wb').write(xml)
info = plistlib.loads(xml)
info['maxSlotSpan'] = 2
open(os.path.join(folder, 'Info-binary.plist'), 'wb').write(plistlib.dumps(info, fmt=plistlib.FMT_BINARY))
metadata = {'id': info['CFBundleIdentifier'], 'sdkRequirementCount': 9}
open(os.path.join(folder, 'quayline-widget.json'), 'w').write(json.dumps(metadata))
loaded = {'IID': 'com.vovudidazov.quayline.WidgetProvider/1', 'MetaData': metadata}
open(os.path.join(folder, 'metadata.json'), 'w').write(json.dumps(loaded))
PYTHON
      ls "$out"/seeds/WidgetBundle/* ;;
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
  # A unit reported slow (10 s or more) or timed out (20 s) while the machine was loaded, which runs alone on less
  # than 10 s of processor time, is no finding: it goes from the findings to a note in the log. Processor time, not
  # the clock: the machine may be as loaded now, and a nice process waits long there. The clock's limit stops a unit
  # that hangs without running.
  local unit
  for unit in "$findings"/slow-unit-* "$findings"/timeout-*; do
    [[ -e $unit ]] || continue
    if (ulimit -t 10 && timeout 300 "$out/bench/fuzz/fuzz_$target" -runs=1 "$unit") >/dev/null 2>&1; then
      echo "not a finding: $(basename "$unit") ran alone on less than 10 s of processor time" >>"$out/$target.log"
      rm "$unit"
    fi
  done
}

running=0
for target in "${targets[@]}"; do
  run "$target" &
  running=$((running + 1))
  if ((running >= ${QUAYLINE_FUZZ_JOBS:-8})); then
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
  elif [[ -z $executions ]]; then
    # It ended before its statistics, and left nothing found: it did not run.
    what="did not run: ${out#"$top"/}/$target.log"
    found=1
  fi
  printf '%-20s %8s %14s  %s\n' "$target" "$(cat "$out/$target.seconds")" "${executions:-?}" "$what"
done
exit $found
