#!/usr/bin/env bash
# Whole-batch benchmark of framara-cli frame: 20 photo-like 4000 x 3000 JPEGs (quality 90,
# with camera data so that the caption is drawn) framed in one call on every core, beside the
# parallel floor of the same work (libjpeg-turbo's djpeg of each input plus cjpeg -quality 95
# of an output-sized picture in the sampling framara-cli writes, 4:4:4 at quality 95, run by
# xargs -P on as many processes as there are cores) and ImageMagick and libvips framing each
# picture the same way, timed side by side, the commands in turn. It prints the medians and
# their ratios, the time of one job for comparison, and the peak resident memory with one and
# with N jobs, and exits 1 when a target is missed.
#
#   bench/batch_job.sh [ROUNDS]   (ROUNDS of 3 timed runs per command, at least 5; default 10)
#
# framara-cli is built in build-bench (cmake --preset bench) unless FRAMARA_CLI names one.
# JOBS sets the number of cores used (default: nproc); on a busy machine the ratio says more
# than the times do.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10}"
jobs="${JOBS:-$(nproc)}"
pictures=20
((runs >= 5)) || { echo "batch_job.sh: at least 5 rounds" >&2; exit 2; }

# shellcheck source=bench/tools.sh
. bench/tools.sh
need_tools batch_job.sh hyperfine:hyperfine djpeg:libjpeg-turbo-progs cjpeg:libjpeg-turbo-progs \
  convert:imagemagick vips:libvips-tools exiftool:libimage-exiftool-perl python3:python3 bc:bc
cli="$(framara_cli)"

work="$(mktemp -d "${TMPDIR:-/tmp}/framara-batch.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# --- the inputs: one 12 MP camera-like picture, 20 times under its own names ---------------
mkdir -p "$work/in" "$work/one"
echo "Making the $pictures input pictures of 4000 x 3000..."
make_input "$work/photo.jpg" 4000 3000
for ((i = 1; i <= pictures; ++i)); do cp "$work/photo.jpg" "$work/in/$(printf 'p%02d.jpg' "$i")"; done
cp "$work/photo.jpg" "$work/one/p01.jpg"

frame_settings 1 >"$work/batch.ini"
frame() {  # jobs input-folder output-folder
  echo "$cli frame --settings $work/batch.ini --output $3 --overwrite --jobs $1 $2"
}

# One framed picture gives the size of the floor's output picture; the outputs of one job and
# of N jobs must be the same bytes.
$(frame 1 "$work/in" "$work/out-1") >/dev/null
$(frame "$jobs" "$work/in" "$work/out-n") >/dev/null
diff -r "$work/out-1" "$work/out-n" >/dev/null ||
  { echo "batch_job.sh: --jobs 1 and --jobs $jobs wrote different files" >&2; exit 1; }
djpeg -outfile "$work/output.ppm" "$work/out-1/p01.jpg"
read -r out_w out_h < <(identify -format '%w %h\n' "$work/out-1/p01.jpg")

mkdir -p "$work/floor"
floor="ls $work/in | xargs -P $jobs -I{} sh -c \
'djpeg -outfile /dev/null $work/in/{} && cjpeg -quality 95 -sample 1x1 -outfile $work/floor/{} $work/output.ppm'"

# The same framing by the others, one process a picture on as many processes as there are
# cores: a triangle (bilinear) resize, the three 1/5/1 borders and the 20-pixel bottom margin,
# quality 95 (libvips frames in one embed of the border width, as in frame_job.sh).
mkdir -p "$work/imagemagick" "$work/vips"
scale=$(echo "scale=6; 640 / 4000" | bc)
on_every_core() { echo "ls $work/in | xargs -P $jobs -I{} sh -c '$1'"; }
imagemagick=$(on_every_core "convert $work/in/{} -filter Triangle -resize 640x \
-bordercolor black -border 1 -bordercolor white -border 5 -bordercolor black -border 1 \
-gravity south -background white -splice 0x20 -quality 95 $work/imagemagick/{}")
vips=$(on_every_core "vips resize $work/in/{} $work/vips/{}.v $scale --kernel linear && \
vips embed $work/vips/{}.v $work/vips/{}[Q=95] 7 7 $out_w $out_h --extend background --background 255")

# Rounds of a few runs each, the commands in turn within every round, so that a change in the
# machine's load falls on all of them alike; the medians are over every run of all rounds.
echo "Timing $pictures pictures on $jobs cores, $runs rounds of 3 runs each..."
for ((round = 1; round <= runs; ++round)); do
  hyperfine --style none --warmup 1 --runs 3 --export-json "$work/round-$round.json" \
    -n framara "$(frame "$jobs" "$work/in" "$work/out-n")" -n floor "$floor" \
    -n imagemagick "$imagemagick" -n vips "$vips" \
    -n framara-one-job "$(frame 1 "$work/in" "$work/out-1")" >/dev/null
done
median_ms() {
  python3 - "$1" "$work"/round-*.json <<'PYTHON'
import json, statistics, sys
times = [t for path in sys.argv[2:] for result in json.load(open(path))["results"]
         if result["command"] == sys.argv[1] for t in result["times"]]
print(round(statistics.median(times) * 1000))
PYTHON
}
peak_kb() {  # jobs input-folder
  /usr/bin/time -v $(frame "$1" "$2" "$work/out-rss") 2>&1 >/dev/null |
    awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }'
}
missed=0
verdict=""
judge() {  # value limit: sets verdict to "yes" or "no", and counts a miss
  if (($(echo "$1 <= $2" | bc))); then verdict=yes; else verdict=no; missed=1; fi
}

f=$(median_ms framara); fl=$(median_ms floor); one=$(median_ms framara-one-job)
ratio=$(printf '%.2f' "$(echo "scale=3; $f / $fl" | bc)")
rss_one=$(peak_kb 1 "$work/one")
rss_batch_one=$(peak_kb 1 "$work/in")
rss_n=$(peak_kb "$jobs" "$work/in")
mb() { echo "scale=1; $1 * 1024 / 1000000" | bc; }

judge "$ratio" 1.1
ratio_ok=$verdict
judge "$rss_n" $((jobs * rss_one))
rss_ok=$verdict
echo
peer() { echo "$(median_ms "$1") ms ($(printf '%.2f' "$(echo "scale=3; $(median_ms "$1") / $fl" | bc)") x)"; }
echo "| job | framara-cli --jobs $jobs | floor (xargs -P $jobs) | ratio (target <= 1.1) |" \
  "framara-cli --jobs 1 | ImageMagick | libvips |"
echo "|---|---|---|---|---|---|---|"
echo "| (c) $pictures x 12 MP, auto resize 640, margin + caption | $f ms | $fl ms |" \
  "$ratio x ($ratio_ok) | $one ms | $(peer imagemagick) | $(peer vips) |"
echo
echo "| peak RSS | MB | limit |"
echo "|---|---|---|"
echo "| one picture, --jobs 1 | $(mb "$rss_one") | |"
echo "| $pictures pictures, --jobs 1 | $(mb "$rss_batch_one") | |"
echo "| $pictures pictures, --jobs $jobs | $(mb "$rss_n") |" \
  "$jobs x one picture = $(mb $((jobs * rss_one))) ($rss_ok) |"
echo
echo "Output size ${out_w} x ${out_h}; MB = 10^6 bytes."
exit "$missed"
