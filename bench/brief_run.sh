#!/usr/bin/env bash
# Runs a benchmark briefly (TW_BENCH_BRIEF=1: one iteration of each measurement, on its full
# data) and fails unless it ends with status 0 having printed its ratios; the benchmark itself
# ends with status 1 when one of its ratios could not be printed.
set -u
out=$(TW_BENCH_BRIEF=1 "$@" 2>&1)
status=$?
printf '%s\n' "$out"
if [ "$status" -ne 0 ]; then
  echo "brief run: $1 ended with status $status" >&2
  exit 1
fi
if ! grep -q ', ratio [0-9]' <<<"$out"; then
  echo "brief run: $1 printed no ratio" >&2
  exit 1
fi
