# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the bench/ comparison scripts: times the commands in the arrays `ours` and
# `theirs` `runs` times each, warm (each runs once first), with hyperfine when it is installed,
# else with a loop over `date +%s%N`. Sets `our_ms` and `their_ms` (medians) and `timer`.
# Needs `work`, a temporary folder of the caller's; THEIR_NAME names the other program.
#
#   compare_times THEIR_NAME

median_ms() { sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m }'; }

time_runs() {
    local i start end
    for ((i = 0; i < runs; i++)); do
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        echo $(((end - start) / 1000))
    done | awk '{ print $1 / 1000 }' | median_ms
}

compare_times() {
    local their_name="$1"
    if command -v hyperfine >/dev/null; then
        local our_command their_command
        printf -v our_command '%q ' "${ours[@]}"
        printf -v their_command '%q ' "${theirs[@]}"
        hyperfine --warmup 1 --runs "$runs" --style basic --export-json "$work/times.json" \
            -n calstore "$our_command" -n "$their_name" "$their_command" >&2
        read -r our_ms their_ms < <(python3 -c '
import json, sys
results = json.load(open(sys.argv[1]))["results"]
print(" ".join("%.1f" % (r["median"] * 1000) for r in results))' "$work/times.json")
        timer="hyperfine"
    else
        "${ours[@]}" >/dev/null
        "${theirs[@]}" >/dev/null
        our_ms=$(time_runs "${ours[@]}")
        their_ms=$(time_runs "${theirs[@]}")
        timer="date loop"
    fi
}
