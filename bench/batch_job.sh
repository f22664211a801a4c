#!/usr/bin/env bash
# Whole-batch benchmark of framara-cli frame: 20 photo-like 4000 x 3000 JPEGs (quality 90,
# with camera data so that the caption is drawn) framed in one call on every core, beside the
# parallel floor of the same work (libjpeg-turbo's djpeg of each input plus cjpeg -quality 95
# of an output-sized picture, run by xargs -P on as many processes as there are cores), timed
# side by side in one hyperfine run. It prints the medians and their ratio, the time of one
# job for comparison, and the peak resident memory with one and with N jobs, and exits 1 when
# a target is missed.
#
#   bench/batch_job.sh [RUNS]     (RUNS: timed runs per command, at least 5; default 10)
#
# framara-cli is built in build-bench (cmake --preset bench) unless FRAMARA_CLI names one.
# JOBS sets the number of cores used (default: nproc); on a busy machine the ratio says more
# than the times do.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10}"
jobs="${JOBS:-$(nproc)}"
pictures=20
((runs >= 5)) || { echo "batch_job.sh: at least 5 runs" >&2; exit 2; }

# --- tools ------------------------------------------------------------------------------
missing=()
check() { command -v "$1" >/dev/null || missing+=("$2"); }
check hyperfine hyperfine
check djpeg libjpeg-turbo-progs
check cjpeg libjpeg-turbo-progs
check convert imagemagick
check exiftool libimage-exiftool-perl
[ -x /usr/bin/time ] || missing+=(time)
if ((${#missing[@]})); then
  echo "batch_job.sh needs these Debian packages: ${missing[*]}" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 2
fi

cli="${FRAMARA_CLI:-}"
if [ -z "$cli" ]; then
  [ -f build-bench/CMakeCache.txt ] || cmake --preset bench >/dev/null
  cmake --build build-bench --target framara-cli >/dev/null
  cli="$(pwd)/build-bench/framara-cli"
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/framara-batch.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# --- the inputs: one 12 MP camera-like picture, 20 times under its own names ---------------
mkdir -p "$work/in" "$work/one"
echo "Making the $pictures input pictures of 4000 x 3000..."
convert -size 1000x750 -seed 11 plasma:steelblue-khaki -blur 0x2 -resize 4000x3000! \
  -attenuate 0.2 +noise Gaussian -quality 90 "$work/photo.jpg"
exiftool -q -overwrite_original -Make="Framara Optics" -Model="FR-100" \
  -DateTimeOriginal="2024:05:06 07:41:12" -ExposureTime=1/250 -FNumber=8 "$work/photo.jpg"
for ((i = 1; i <= pictures; ++i)); do cp "$work/photo.jpg" "$work/in/$(printf 'p%02d.jpg' "$i")"; done
cp "$work/photo.jpg" "$work/one/p01.jpg"

# Built-in settings with the bottom margin (and so the camera line) on, auto resize to 640.
printf '[USEORNOT]\nINNER_BORDER=1\nMID_BORDER=1\nOUTER_BORDER=1\nBOTTOM_SPACE=1\n[SETTING]\n%s\n' \
  'WRITE_EXIF=1' 'QUALITY=95' >"$work/batch.ini"
printf '[RESIZE]\nUSE_AUTO_RESIZE=1\nFIXED_WIDTH=640\n' >>"$work/batch.ini"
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
'djpeg -outfile /dev/null $work/in/{} && cjpeg -quality 95 -outfile $work/floor/{} $work/output.ppm'"

echo "Timing $pictures pictures on $jobs cores, $runs runs each..."
csv="$work/times.csv"
hyperfine --style basic --warmup 2 --runs "$runs" --export-csv "$csv" \
  -n framara "$(frame "$jobs" "$work/in" "$work/out-n")" -n floor "$floor" \
  -n framara-one-job "$(frame 1 "$work/in" "$work/out-1")" >"$work/hyperfine.log"

median_ms() { awk -F, -v name="$1" '$1 == name { printf "%.0f", $4 * 1000 }' "$csv"; }
peak_kb() {  # jobs input-folder
  /usr/bin/time -v $(frame "$1" "$2" "$work/out-rss") 2>&1 >/dev/null |
    awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }'
}
missed=0
verdict() {  # value limit -> "yes" or "no", and counts a miss
  if (($(echo "$1 <= $2" | bc))); then echo yes; else missed=1; echo no; fi
}

f=$(median_ms framara); fl=$(median_ms floor); one=$(median_ms framara-one-job)
ratio=$(echo "scale=2; $f / $fl" | bc)
rss_one=$(peak_kb 1 "$work/one")
rss_batch_one=$(peak_kb 1 "$work/in")
rss_n=$(peak_kb "$jobs" "$work/in")
mb() { echo "scale=1; $1 * 1024 / 1000000" | bc; }

echo
echo "| job | framara-cli --jobs $jobs | floor (xargs -P $jobs) | ratio (target <= 1.1) | framara-cli --jobs 1 |"
echo "|---|---|---|---|---|"
echo "| (c) $pictures x 12 MP, auto resize 640, margin + caption | $f ms | $fl ms |" \
  "$ratio x ($(verdict "$ratio" 1.1)) | $one ms |"
echo
echo "| peak RSS | MB | limit |"
echo "|---|---|---|"
echo "| one picture, --jobs 1 | $(mb "$rss_one") | |"
echo "| $pictures pictures, --jobs 1 | $(mb "$rss_batch_one") | |"
echo "| $pictures pictures, --jobs $jobs | $(mb "$rss_n") |" \
  "$jobs x one picture = $(mb $((jobs * rss_one))) ($(verdict "$rss_n" $((jobs * rss_one)))) |"
echo
echo "Output size ${out_w} x ${out_h}; MB = 10^6 bytes."
exit "$missed"
