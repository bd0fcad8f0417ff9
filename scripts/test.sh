#!/usr/bin/env bash
# Builds and runs every test twice: a normal build, then one with AddressSanitizer and
# UndefinedBehaviorSanitizer. The serial and thread tests run a third time under
# ThreadSanitizer. Last, every fuzz target is built with clang and run briefly, and every
# benchmark runs once. Fails when any run fails.
#
# `scripts/test.sh STAGE...` runs only the stages named: normal, asan, tsan, fuzz-bench.
set -euo pipefail
cd "$(dirname "$0")/.."
all_stages=(normal asan tsan fuzz-bench)
stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=("${all_stages[@]}")
for stage in "${stages[@]}"; do
    [[ " ${all_stages[*]} " == *" $stage "* ]] ||
        { echo "unknown stage '$stage': one of ${all_stages[*]}" >&2; exit 2; }
done
wanted() { [[ " ${stages[*]} " == *" $1 "* ]]; }
scripts/deps.sh
jobs="$(nproc)"

# The suites where threads meet: the serial device, events, the serial worker and its jobs,
# the firmware upgrade and the dialogs that talk to a live radio.
thread_suites=(
    SerialDevice
    Event
    RadioUpdate
    RadioCommands
    RadioJobs
    ReplySinks
    SerialHolder
    FirmwareUpgrade
    BootLoader
    TuneRadioTest
    EngineeringTest
    UserButtonsTest
    EepromEditorRadio
    HardwareAlign
    EnterInBoxes
    RestoredJob
    OptionsPreviewV2
    V2SerialPort
    V2SerialLine
    V2RadioCommands
    V2FlashLink
    TransferRoad
    AutoDetect
    RadioSummary
    FirmwareUpgradeV2
    TuneRadioV2
)
thread_pattern="^($(IFS='|'; echo "${thread_suites[*]}"))\\."

run_suite() {
    local dir="$1"; shift
    local only="$1"; shift
    local parallel="${TEST_JOBS:-$jobs}"
    # Sanitized builds run several times slower than the radio's reply waits assume: a test
    # that misses one there gets a second run.
    local repeat=""
    [ "$dir" != build ] && repeat="--repeat until-pass:2"
    cmake -S . -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
    (cd "$dir" && ctest --output-on-failure -j"$parallel" $repeat ${only:+-R "$only"})
}

# What a fuzz target prints that is no fault (see the README): Qt's offscreen notices, the
# leak checker's suppression counts, libFuzzer's progress.
fuzz_notices='^(This plugin does not support |QStandardPaths: |Suppressions used:|-+$|\s+count\s+bytes template|\s+[0-9]+\s+[0-9]+ libfontconfig|#[0-9]+\s)'
fuzz_seconds=15
failures=()

# Every fuzz target, built with clang, runs over its own seeds and then mutates them for
# $fuzz_seconds seconds. New inputs go to a scratch folder; a fault's input and whole log
# stay in build-fuzz/faults, and its log is shown without the notices.
run_fuzz_targets() {
    scripts/deps.sh clang libclang-rt-14-dev
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DKORVAN_FUZZ=ON \
        -DKORVAN_SANITIZE=address >/dev/null
    cmake --build build-fuzz --target fuzz -j"$jobs"
    local faults=build-fuzz/faults
    rm -rf "$faults"
    fuzz_scratch="$(mktemp -d)"
    trap 'rm -rf "$fuzz_scratch"' EXIT
    for source in tests/fuzz/*_fuzz.cpp; do
        local target lengths=()
        target="$(basename "$source" .cpp)"
        case "$target" in
        dealer_walk*) lengths=(-len_control=0 -max_len=2048) ;;
        programming_file*) lengths=(-len_control=0 -max_len=16384) ;;
        esac
        mkdir -p "$fuzz_scratch/$target" "$faults/$target"
        if LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp" "build-fuzz/$target" \
            "$fuzz_scratch/$target" "tests/fuzz/seeds/$target" "${lengths[@]}" \
            -max_total_time="$fuzz_seconds" -timeout=300 -artifact_prefix="$faults/$target/" \
            >"$faults/$target.log" 2>&1; then
            echo "$target: $(grep -E '^Done [0-9]+ runs' "$faults/$target.log")"
            rm -rf "${faults:?}/$target" "$faults/$target.log"
        else
            grep -vE "$fuzz_notices" "$faults/$target.log" || true
            echo "$target: FAILED; its input and log are in $faults"
            failures+=("$target")
        fi
    done
}

# Every benchmark of the normal build, once; a benchmark ends non-zero when what it
# measures fails.
run_benchmarks() {
    local benches=()
    for source in tests/bench/*.cpp; do
        benches+=("$(basename "$source" .cpp)")
    done
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug >/dev/null
    cmake --build build -j"$jobs" --target "${benches[@]}"
    for bench in "${benches[@]}"; do
        echo "-- $bench"
        QT_QPA_PLATFORM=offscreen "build/$bench" || failures+=("$bench")
    done
}

if wanted normal; then
    echo "== normal build =="
    run_suite build "" -DCMAKE_BUILD_TYPE=Debug
fi
if wanted asan; then
    echo "== AddressSanitizer + UndefinedBehaviorSanitizer build =="
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        run_suite build-asan "" -DCMAKE_BUILD_TYPE=Debug -DKORVAN_SANITIZE=address
fi
if wanted tsan; then
    echo "== ThreadSanitizer build: serial and thread tests =="
    TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp" \
        TEST_JOBS=3 run_suite build-tsan "$thread_pattern" -DCMAKE_BUILD_TYPE=Debug -DKORVAN_SANITIZE=thread
fi
if wanted fuzz-bench; then
    echo "== fuzz targets (clang, libFuzzer) and benchmarks =="
    run_fuzz_targets
    run_benchmarks
    if [ ${#failures[@]} -gt 0 ]; then
        echo "failed: ${failures[*]}"
        exit 1
    fi
fi
