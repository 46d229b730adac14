#!/usr/bin/env bash
# Runs each fuzz target for a bounded time, starting from the committed corpus. New inputs go to
# build-fuzz/corpus/; the ones worth keeping are merged into fuzz/corpus/ by hand
# (fuzz_NAME -merge=1 fuzz/corpus/NAME build-fuzz/corpus/NAME).
set -euo pipefail
# Usage: fuzz.sh BUILD_DIR TARGET...
build_dir=$1
shift
seconds=${FUZZ_SECONDS:-60}
# For runs, not reports: AddressSanitizer fills each new allocation (no finding of its own) and
# keeps 256 MB of freed memory in quarantine, whose fresh pages cost most of a short run; an
# input's own frees are recent, so 16 MB still catches their use, and five frames of an
# allocation's stack are enough to place it.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16:malloc_context_size=5:max_malloc_fill_size=0}
for name in "$@"; do
  work="$build_dir/corpus/$name"
  mkdir -p "$work"
  echo "== $name: ${seconds} s"
  "$build_dir/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build_dir/crash-$name-" "$work" "fuzz/corpus/$name" 2>&1 | grep -E '^(stat::number_of_executed_units|#[0-9]+ +DONE)|ERROR|SUMMARY' || true
done
