#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists every reminder of one vdir with our `calstore` tool and with todoman, side by side with
# a warm cache (each command runs once before the timing), and prints the ratio. Builds nothing.
#
#   compare_todoman.sh --calstore BUILD/tools/calstore/calstore --vdir DIR [--runs R]
#                      [--after-change]
#   compare_todoman.sh --calstore BIN --bench-calstore BUILD/bench/calstore/bench_calstore \
#                      [--reminders N] [--events M] [--runs R] [--after-change]
#       (the second form generates a vdir of N reminders and M events in a temporary folder)
#   --after-change: before every run one reminder's file (another one each time) is replaced
#       by a copy with a changed title, as a sync program writes it: the listing after a change.
#
# Timed with hyperfine when it is installed, else with a loop over `date +%s%N`; the figures
# are medians. todoman runs with a configuration of its own in a temporary XDG_CONFIG_HOME (and
# its cache in a temporary XDG_CACHE_HOME), so the user's setup is neither read nor changed.
set -euo pipefail

calstore=""
vdir=""
bench=""
reminders=10000
events=2000
runs=10
after_change=0

usage() {
    sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//' >&2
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
        --after-change) after_change=1; shift ;;
        -h|--help) usage ;;
        *) echo "compare_todoman.sh: unknown argument $1" >&2; usage ;;
    esac
done

[ -x "$calstore" ] || { echo "compare_todoman.sh: --calstore must name the calstore binary" >&2; exit 2; }
command -v todoman >/dev/null || { echo "compare_todoman.sh: todoman is not installed" >&2; exit 2; }
for number in "$reminders" "$events" "$runs"; do
    [[ "$number" =~ ^[1-9][0-9]*$ ]] || { echo "compare_todoman.sh: not a count: $number" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [ -z "$vdir" ]; then
    [ -x "$bench" ] || { echo "compare_todoman.sh: give --vdir or --bench-calstore" >&2; exit 2; }
    vdir="$work/calendars"
    "$bench" --write-vdir "$vdir" --reminders "$reminders" --events "$events" >&2
    # An index trusts a file's record only once the file is a little older than the index
    # (a file changed within the clock tick it was read in keeps its stamp): files this fresh
    # would be read again by the first runs, which is not a warm listing.
    sleep 3
fi
[ -d "$vdir" ] || { echo "compare_todoman.sh: no such folder: $vdir" >&2; exit 2; }
vdir="$(cd "$vdir" && pwd)"

# todoman's configuration is Python: the path goes in as a Python string literal.
mkdir -p "$work/config/todoman" "$work/cache"
python3 - "$vdir" "$work/config/todoman/config.py" <<'EOF'
import sys
root, target = sys.argv[1], sys.argv[2]
with open(target, "w") as config:
    config.write("path = %r\n" % (root + "/*/*"))
    config.write('date_format = "%Y-%m-%d"\ntime_format = "%H:%M"\n')
EOF

export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
ours=("$calstore" --root "$vdir" reminders --all)
theirs=(todoman --porcelain list --status ANY)

# Warm: both read every file once (todoman fills its cache), and the counts are shown.
our_count=$("${ours[@]}" | wc -l)
their_count=$("${theirs[@]}" | python3 -c 'import json, sys; print(len(json.load(sys.stdin)))')
echo "vdir: $vdir"
echo "reminders listed: calstore $our_count, todoman $their_count"

prepare=()
if [ "$after_change" = 1 ]; then
    # The files to change, and a counter of the changes made, for the helper run before each run.
    grep -rl --include='*.ics' 'BEGIN:VTODO' "$vdir" | sort >"$work/reminder-files"
    [ -s "$work/reminder-files" ] || { echo "compare_todoman.sh: no reminder files" >&2; exit 2; }
    echo 0 >"$work/changes"
    cat >"$work/change-one.sh" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
work="$1"
n=$(($(cat "$work/changes") + 1))
echo "$n" >"$work/changes"
file=$(sed -n "$((1 + n % $(wc -l <"$work/reminder-files")))p" "$work/reminder-files")
sed "s/^SUMMARY:/SUMMARY:changed $n /" "$file" >"$file.new"
mv "$file.new" "$file"
EOF
    chmod +x "$work/change-one.sh"
    prepare=("$work/change-one.sh" "$work")
fi

# shellcheck source=common/compare_times.sh
source "$(dirname "$0")/common/compare_times.sh"
compare_times todoman

state="unchanged store"
[ "$after_change" = 1 ] && state="one file changed before each run"
echo "$state; load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "calstore reminders --all: $our_ms ms (median of $runs, range $our_range, $timer)"
echo "todoman --porcelain list --status ANY: $their_ms ms (median of $runs, range $their_range, $timer)"
awk -v a="$our_ms" -v b="$their_ms" 'BEGIN { if (a > 0) printf "ratio (todoman time / calstore time): %.1f\n", b / a; else print "ratio: n/a" }'
