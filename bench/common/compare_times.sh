# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the bench/ comparison scripts: times the commands in the arrays `ours` and
# `theirs` `runs` times each, warm (each runs once first), with hyperfine when it is installed,
# else with a loop over `date +%s%N`. Sets `our_ms` and `their_ms` (medians), `our_range` and
# `their_range` ("LOW-HIGH" ms) and `timer`. Needs `work`, a temporary folder of the caller's;
# THEIR_NAME names the other program. When the array `prepare` holds a command, it runs before
# every run (warm-up included), outside the time taken.
#
#   compare_times THEIR_NAME

median_ms() { sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f %.1f-%.1f\n", m, v[1], v[NR] }'; }

prepare_run() {
    if [ "${#prepare[@]}" -gt 0 ]; then "${prepare[@]}"; fi
}

# Prints "MEDIAN LOW-HIGH" in ms.
time_runs() {
    local i start end
    for ((i = 0; i < runs; i++)); do
        prepare_run
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        echo $(((end - start) / 1000))
    done | awk '{ print $1 / 1000 }' | median_ms
}

compare_times() {
    local their_name="$1"
    if [ -z "${prepare+set}" ]; then prepare=(); fi
    if command -v hyperfine >/dev/null; then
        local our_command their_command prepare_command=()
        printf -v our_command '%q ' "${ours[@]}"
        printf -v their_command '%q ' "${theirs[@]}"
        if [ "${#prepare[@]}" -gt 0 ]; then
            local prepared
            printf -v prepared '%q ' "${prepare[@]}"
            prepare_command=(--prepare "$prepared")
        fi
        hyperfine --warmup 1 --runs "$runs" --style basic --export-json "$work/times.json" \
            "${prepare_command[@]}" -n calstore "$our_command" -n "$their_name" "$their_command" >&2
        read -r our_ms our_range their_ms their_range < <(python3 -c '
import json, sys
results = json.load(open(sys.argv[1]))["results"]
print(" ".join("%.1f %.1f-%.1f" % (r["median"] * 1000, r["min"] * 1000, r["max"] * 1000)
               for r in results))' "$work/times.json")
        timer="hyperfine"
    else
        prepare_run
        "${ours[@]}" >/dev/null
        prepare_run
        "${theirs[@]}" >/dev/null
        read -r our_ms our_range < <(time_runs "${ours[@]}")
        read -r their_ms their_range < <(time_runs "${theirs[@]}")
        timer="date loop"
    fi
}
