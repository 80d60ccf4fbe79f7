# The helpers the bench scripts share (scripts/bench, bench-history,
# lock-bench, lock-bench-history). Sourced from the tree's root, after
# `set -euo pipefail`:
#
#   source scripts/bench-lib.sh
#
# Times are read straight from EPOCHREALTIME (microseconds once the point is
# dropped: t0=${EPOCHREALTIME/./}): a command substitution such as
# $(date +%s%N) would fork a subshell inside the interval it measures.

build=build/bench

# bench_build JOBS [TARGET...]: configures and builds the Release tree in
# build/bench (all of it, or the targets named).
bench_build() {
  local jobs=$1
  shift
  local targets=()
  (($# > 0)) && targets=(--target "$@")
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORL_TESTS=OFF >/dev/null
  cmake --build "$build" -j"$jobs" "${targets[@]}" >/dev/null
}

# bench_work: makes the scratch folder $work, removed when the script exits.
bench_work() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

# median: the median of the numbers on standard input, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# median_ms FILE [FIELD]: the median of a column of microseconds in FILE
# (the first by default), in milliseconds.
median_ms() { awk -v f="${2:-1}" '{ print $f / 1000 }' "$1" | median; }

# usage COMMAND...: "FAULTS PEAK_KB" of one run of COMMAND (GNU time), or
# "- -" without /usr/bin/time. Its standard output is dropped.
usage() {
  if [[ -x /usr/bin/time ]]; then
    /usr/bin/time -f '%R %M' -o "$work/usage" "$@" >/dev/null && cat "$work/usage"
  else
    echo "- -"
  fi
}

# peak_kb COMMAND...: the peak memory of one run of COMMAND, in KB.
peak_kb() { usage "$@" | awk '{ print $2 }'; }

# add_nodes BOARD NODES: gives nodes 2 to NODES of BOARD node 1's drop file.
add_nodes() {
  local board=$1 nodes=$2 node
  for ((node = 2; node <= nodes; node++)); do
    mkdir -p "$board/BBS/WCWORK/NODE$node"
    cp "$board/BBS/WCWORK/NODE1/DOOR.SYS" "$board/BBS/WCWORK/NODE$node/"
  done
}

# uses_of_door_5 BOARD: the uses QUORL.STA counts for door 5 (the 4th line
# of its record).
uses_of_door_5() { sed -n '20p' "$1/QUORL.STA" | tr -d ' \r'; }

# run_nodes NODES RUNS COMMAND...: NODES nodes run COMMAND RUNS times each,
# back to back and all at once (QUORL_NODE set to the node), in the current
# folder. Writes "MICROSECONDS STATUS" a run to $work/loaded and the runs'
# standard error to $work/errors; sets $start and $end (microseconds).
run_nodes() {
  local nodes=$1 runs=$2 node
  shift 2
  start=${EPOCHREALTIME/./}
  for ((node = 1; node <= nodes; node++)); do
    (
      for ((run = 0; run < runs; run++)); do
        t0=${EPOCHREALTIME/./}
        status=0
        QUORL_NODE=$node "$@" >/dev/null 2>>"$work/errors-$node" || status=$?
        t1=${EPOCHREALTIME/./}
        echo "$((t1 - t0)) $status"
      done >"$work/node-$node"
    ) &
  done
  wait
  end=${EPOCHREALTIME/./}
  cat "$work"/node-* >"$work/loaded"
  cat "$work"/errors-* >"$work/errors" 2>/dev/null || : >"$work/errors"
}

# time_alone TIMES COMMAND...: runs COMMAND TIMES times in the current
# folder, one microseconds figure a run to $work/alone.
time_alone() {
  local times=$1 i
  shift
  : >"$work/alone"
  for ((i = 0; i < times; i++)); do
    t0=${EPOCHREALTIME/./}; "$@"; t1=${EPOCHREALTIME/./}
    echo "$((t1 - t0))" >>"$work/alone"
  done
}
