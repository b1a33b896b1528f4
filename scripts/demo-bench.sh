#!/usr/bin/env bash
# The frame rate a player feels: fixed replays (a level with predators, a herd level and the menu), recorded
# headless once and played in a 1280x720 window at each graphics setting, as fast as the machine draws
# them (no frame cap, no vsync), one BENCH line per figure with
# its goal, met or missed.
# Without a display it starts a virtual one. Usage: scripts/demo-bench.sh [frames per run, default 900]
set -euo pipefail
cd "$(dirname "$0")/.."
frames="${1:-900}"
bin=build/release/app/longshot
if [ ! -x "$bin" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j 3
fi
export ALSOFT_DRIVERS=null
xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "demo-bench: no display and no Xvfb (scripts/deps.sh installs it)" >&2; exit 1; }
  for n in $(seq 50 70); do [ -e "/tmp/.X11-unix/X$n" ] || break; done
  Xvfb ":$n" -screen 0 1280x720x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$n"
  sleep 1
fi
work="$(mktemp -d)"
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid"; rm -rf "$work"' EXIT
echo "demo-bench: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), ${frames} frames a run"

# stats FIELD LINE: one figure of a "stats:" line.
field() { sed -n "s/.* $1=\([0-9.]*\).*/\1/p" <<<"$2"; }
# bench NAME VALUE UNIT OP GOAL: OP is ">=" or "<=".
bench() {
  local ok
  ok=$(awk -v v="$2" -v g="$5" -v op="$4" 'BEGIN { print (op == ">=" ? v >= g : v <= g) ? "met" : "missed" }')
  echo "BENCH $1: $2 $3 (target $4 $5) $ok"
}
record() { # NAME ARGS...: a seeded headless run written as a replay
  local name="$1"; shift
  "$bin" --headless --seed 5 --store "$work/$name.db" --frames "$frames" --record "$work/$name.rec" "$@" >/dev/null 2>&1
}
run() { # NAME GRAPHICS: the replay played in the window, its stats line (a replay that ends elsewhere says so)
  local out line
  out=$("$bin" --replay "$work/$1.rec" --stats --graphics "$2" --max-fps 0 2>&1 || true)
  grep -E '^replay: stopped|the replay ended in state' <<<"$out" | sed "s/^/# $1 $2 /" >&2 || true
  line=$(grep -m1 '^stats:' <<<"$out" || true)
  echo "${line:-stats: frames=0 fps=0 frame_ms_p50=0 p95=0 p99=0 max=0 draw_calls_max=0 triangles_max=0 cameras_max=0 rss_mb=0 hitches=0}"
}
record predators --level 12 --rifle 1 --autoplay
record herd --level 2 --rifle 3 --autoplay
record menu --scene Menu

status=0
for gfx in low mid high; do
  for name in predators herd menu; do
    line=$(run "$name" "$gfx")
    echo "# $name $gfx $line"
    [ "$(field frames "$line")" = 0 ] && status=1 # the run itself failed
    fps=$(field fps "$line"); p99=$(field p99 "$line"); rss=$(field rss_mb "$line")
    calls=$(field draw_calls_max "$line"); tris=$(field triangles_max "$line")
    if [ "$name" = menu ]; then
      # The menu's goal holds at the default setting; the others are shown for comparison.
      if [ "$gfx" = mid ]; then bench "menu_fps_mid" "$fps" fps ">=" 90; else echo "# menu_fps_$gfx: $fps fps"; fi
    else
      case "$gfx" in
      low) bench "${name}_fps_low" "$fps" fps ">=" 90 ;;
      mid)
        bench "${name}_fps_mid" "$fps" fps ">=" 60
        bench "${name}_p99_mid" "$p99" ms "<=" 25
        bench "${name}_draw_calls_mid" "$calls" calls "<=" 100
        bench "${name}_triangles_mid" "$tris" triangles "<=" 200000
        ;;
      *) echo "# ${name}_fps_high: $fps fps (no goal: the look, not the speed, is what \"high\" keeps)" ;;
      esac
    fi
    bench "${name}_peak_rss_$gfx" "$rss" MB "<=" 150
  done
done
echo "demo-bench: load average after $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
