#!/usr/bin/env bash
# The resamplers against ImageMagick's Lanczos resize of the same pictures, computed in 16 bits
# and compared rounded to 8: PSNR of a 6000 x 4000 photo-like JPEG to 640 and to 1600 wide, of
# its quarter-scale decode (1500 x 1000) to 640 against the reference from the whole picture, of
# a plasma fractal (detail at every scale) and of a zone plate, both 6000 x 4000, to 640. Exits 1
# when the Lanczos resize falls below 45 dB on the photo or the fractal, or 38 dB on the zone
# plate.
#   bench/resample_quality.sh
# The check program is built in build-bench (cmake --preset bench).
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=bench/tools.sh
. bench/tools.sh
need_tools resample_quality.sh convert:imagemagick djpeg:libjpeg-turbo-progs exiftool:libimage-exiftool-perl
[ -f build-bench/CMakeCache.txt ] || cmake --preset bench >/dev/null
cmake --build build-bench --target framara_resample_check >/dev/null
check="$(pwd)/build-bench/framara_resample_check"

work="$(mktemp -d "${TMPDIR:-/tmp}/framara-resample.XXXXXX")"
trap 'rm -rf "$work"' EXIT
echo "Making the input pictures..."
make_input "$work/photo.jpg" 6000 4000
djpeg -dct int "$work/photo.jpg" >"$work/photo.ppm"
djpeg -dct int -scale 1/4 "$work/photo.jpg" >"$work/quarter.ppm"
convert -size 6000x4000 -seed 3 plasma:fractal "$work/fractal.ppm"
"$check" zoneplate 6000 4000 "$work/zoneplate.ppm"

status=0
printf '%-34s %12s %12s %8s\n' "picture -> size (dB)" "Lanczos" "SmoothResize" "target"
row() {  # label source reference-source width height target
  local label=$1 source=$2 reference=$3 size="$4x$5"
  convert "$work/$reference.ppm" -depth 16 -filter Lanczos -resize "$size!" "$work/ref.ppm"
  local lanczos smooth verdict=met
  lanczos="$("$check" lanczos "$work/$source.ppm" "$work/ref.ppm")"
  smooth="$("$check" smooth "$work/$source.ppm" "$work/ref.ppm")"
  if awk -v value="$lanczos" -v target="$6" 'BEGIN { exit !(value < target) }'; then
    verdict="NOT MET"
    status=1
  fi
  printf '%-34s %12s %12s %8s %s\n' "$label" "$lanczos" "$smooth" "$6" "$verdict"
}
row "photo 6000x4000 -> 640x427" photo photo 640 427 45
row "photo 6000x4000 -> 1600x1067" photo photo 1600 1067 45
row "photo 1/4 decode 1500x1000 -> 640" quarter photo 640 427 45
row "fractal 6000x4000 -> 640x427" fractal fractal 640 427 45
row "zone plate 6000x4000 -> 640x427" zoneplate zoneplate 640 427 38
exit "$status"
