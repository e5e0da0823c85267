#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists the events of one month of a vdir with our `calstore` tool and with khal, side by side
# with a warm cache (each command runs once before the timing: khal fills its database, the
# calstore tool its index), and prints the ratio. Builds nothing.
#
#   compare_khal.sh --calstore BUILD/tools/calstore/calstore --vdir DIR [--from D] [--to D] [--runs R]
#   compare_khal.sh --calstore BIN --bench-calstore BUILD/bench/calstore/bench_calstore \
#                   [--reminders N] [--events M] [--runs R]
#       (the second form generates a vdir of N reminders and M events in a temporary folder)
#
# The month is the current one unless given (the generated events lie around today).
# Timed with hyperfine when it is installed, else with a loop over `date +%s%N`; the figures
# are medians. khal runs with a configuration of its own in a temporary XDG_CONFIG_HOME (and
# its database in a temporary XDG_DATA_HOME), so the user's setup is neither read nor changed.
set -euo pipefail

calstore=""
vdir=""
bench=""
reminders=10000
events=2000
runs=10
# The current month: the generated events lie around today.
from="$(date +%Y-%m-01)"
to="$(date -d "$from +1 month" +%Y-%m-01)"

usage() {
    sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
        --calstore) calstore="${2:-}"; shift 2 ;;
        --vdir) vdir="${2:-}"; shift 2 ;;
        --bench-calstore) bench="${2:-}"; shift 2 ;;
        --reminders) reminders="${2:-}"; shift 2 ;;
        --events) events="${2:-}"; shift 2 ;;
        --runs) runs="${2:-}"; shift 2 ;;
        --from) from="${2:-}"; shift 2 ;;
        --to) to="${2:-}"; shift 2 ;;
        -h|--help) usage ;;
        *) echo "compare_khal.sh: unknown argument $1" >&2; usage ;;
    esac
done

[ -x "$calstore" ] || { echo "compare_khal.sh: --calstore must name the calstore binary" >&2; exit 2; }
command -v khal >/dev/null || { echo "compare_khal.sh: khal is not installed" >&2; exit 2; }
for number in "$reminders" "$events" "$runs"; do
    [[ "$number" =~ ^[1-9][0-9]*$ ]] || { echo "compare_khal.sh: not a count: $number" >&2; exit 2; }
done
for day in "$from" "$to"; do
    [[ "$day" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || { echo "compare_khal.sh: not a date: $day" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [ -z "$vdir" ]; then
    [ -x "$bench" ] || { echo "compare_khal.sh: give --vdir or --bench-calstore" >&2; exit 2; }
    vdir="$work/calendars"
    "$bench" --write-vdir "$vdir" --reminders "$reminders" --events "$events" >&2
    # An index trusts a file's record only once the file is a little older than the index.
    sleep 3
fi
[ -d "$vdir" ] || { echo "compare_khal.sh: no such folder: $vdir" >&2; exit 2; }
vdir="$(cd "$vdir" && pwd)"

# khal's configuration is INI: the path goes in as it is, so it must not hold a line break.
case "$vdir" in *$'\n'*) echo "compare_khal.sh: the vdir's path holds a line break" >&2; exit 2 ;; esac
mkdir -p "$work/config/khal" "$work/data" "$work/cache"
cat >"$work/config/khal/config" <<EOF
[calendars]
[[all]]
path = $vdir/*/*
type = discover

[locale]
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
timeformat = %H:%M
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
EOF

export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
ours=("$calstore" --root "$vdir" events "$from" "$to")
theirs=(khal list --format '{start} {end} {title}' "$from" "$to")

# Warm: both read every file once, and the counts are shown (khal prints day headings too).
our_count=$("${ours[@]}" | wc -l)
their_count=$("${theirs[@]}" | wc -l)
echo "vdir: $vdir"
echo "lines listed for $from to $to: calstore $our_count, khal $their_count (with day headings)"

# shellcheck source=../common/compare_times.sh
source "$(dirname "$0")/../common/compare_times.sh"
compare_times khal

echo "calstore events $from $to: $our_ms ms (median of $runs, $timer)"
echo "khal list $from $to: $their_ms ms (median of $runs, $timer)"
awk -v a="$our_ms" -v b="$their_ms" 'BEGIN { if (a > 0) printf "ratio (khal time / calstore time): %.1f\n", b / a; else print "ratio: n/a" }'
