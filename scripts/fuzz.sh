#!/usr/bin/env bash
# Long fuzzing runs (not part of CI): builds the libFuzzer targets with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer (preset `fuzz`) and runs each for a
# given number of executions, starting from its committed seed corpus.
#
#   scripts/fuzz.sh [--runs N] [--max-time SECONDS] [--no-build] [TARGET...]
#
# Targets: FuzzIniReader (the settings file's rules, in memory), FuzzIniFile (the
# settings file on disk through ReadSettings and WriteSettings), FuzzCommandLine (the
# command line), FuzzMaze (any settings, whole images on small areas), FuzzLink (the
# browser page's links). Default: all five, one after another, 10,000,000 executions each;
# --max-time ends each run after that many seconds even when it has not done N.
# Inputs that libFuzzer finds interesting go to build/fuzz/corpus/TARGET (the committed
# seeds stay as they are); a finding is saved as build/fuzz/findings/TARGET-* and the
# script ends with status 1. The log of each run is build/fuzz/TARGET.log; the closing
# figures (executions, coverage `cov`, features `ft`, corpus size) are printed.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=10000000
max_time=0
build=1
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --max-time) max_time="$2"; shift 2 ;;
    --no-build) build=0; shift ;;
    -h | --help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
    esac
done
[ ${#targets[@]} -gt 0 ] || targets=(FuzzIniReader FuzzIniFile FuzzCommandLine FuzzMaze FuzzLink)

# Where each target's program and committed seed corpus are.
declare -A program=(
    [FuzzIniReader]=tests/config/FuzzIniReader
    [FuzzIniFile]=tests/config/FuzzIniFile
    [FuzzCommandLine]=tests/config/FuzzCommandLine
    [FuzzMaze]=tests/engine/FuzzMaze
    [FuzzLink]=tests/web/FuzzLink
)
# The longest input: a settings value longer than the reader's 2048-character buffer fits.
declare -A max_len=(
    [FuzzIniReader]=2100
    [FuzzIniFile]=2100
    [FuzzCommandLine]=512
    [FuzzMaze]=256
    [FuzzLink]=1024
)
declare -A seeds=(
    [FuzzIniReader]=tests/config/fuzz/corpus/FuzzIniFile
    [FuzzIniFile]=tests/config/fuzz/corpus/FuzzIniFile
    [FuzzCommandLine]=tests/config/fuzz/corpus/FuzzCommandLine
    [FuzzMaze]=tests/engine/fuzz/corpus/FuzzMaze
    [FuzzLink]=tests/web/fuzz/corpus/FuzzLink
)
for t in "${targets[@]}"; do
    [ -n "${program[$t]:-}" ] || { echo "fuzz.sh: unknown target $t" >&2; exit 2; }
done

if [ "$build" = 1 ]; then
    [ -f build/fuzz/CMakeCache.txt ] || cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j2 --target "${targets[@]}"
fi

# UBSan stops at its first report, so libFuzzer saves the input as a finding.
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
# A smaller quarantine than the default 256 MB: far fewer page faults per execution, and
# a freed block still waits through many executions before it is reused.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:quarantine_size_mb=32"

status=0
mkdir -p build/fuzz/findings
for t in "${targets[@]}"; do
    corpus="build/fuzz/corpus/$t"
    log="build/fuzz/$t.log"
    mkdir -p "$corpus"
    echo "== $t: $runs executions (log: $log)"
    # -timeout: an input that runs longer than this many seconds is a hang, hence a finding.
    if "build/fuzz/${program[$t]}" -runs="$runs" -max_total_time="$max_time" \
        -max_len="${max_len[$t]}" -timeout=20 -print_final_stats=1 \
        -artifact_prefix="build/fuzz/findings/$t-" "$corpus" "${seeds[$t]}" >"$log" 2>&1; then
        result="no finding"
    else
        result="FINDING (see $log and build/fuzz/findings/)"
        status=1
    fi
    # The closing figures: the last status line and the executions done.
    grep -E '^#[0-9]+.*(DONE|cov:)' "$log" | tail -1 || true
    grep -E '^stat::number_of_executed_units' "$log" || true
    echo "== $t: $result"
done
exit $status
