# The fuzz targets, sourced by .ci/fuzz-smoke and fuzz/merge-corpus: for each, the longest
# input the fuzzer makes and the program that writes its seed inputs into a folder.
FUZZ_TARGETS=(exif_scan jpeg_decode bmp_decode jpeg_markers caption_font_cache)
declare -A FUZZ_MAX_LEN=([exif_scan]=70000 [jpeg_decode]=16384 [bmp_decode]=16384
                         [jpeg_markers]=70000 [caption_font_cache]=16384)
declare -A FUZZ_SEEDS=([exif_scan]=exif_seed_corpus [jpeg_decode]=jpeg_seed_corpus
                       [bmp_decode]=bmp_seed_corpus [jpeg_markers]=jpeg_markers_seed_corpus
                       [caption_font_cache]=caption_font_cache_seed_corpus)

# build_fuzzers: configures the fuzz preset once and builds all of it: every fuzzer and seed
# program, and the two programs over the instrumented libraries, so that the whole preset is
# known to build.
build_fuzzers() {
  [ -f build-fuzz/CMakeCache.txt ] || cmake --preset fuzz >/dev/null
  cmake --build build-fuzz --parallel "$(nproc)"
}

# run_fuzzer TARGET ARGUMENTS...: the fuzzer with the sanitizers stopping at the first report.
run_fuzzer() {
  local target="$1"
  shift
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "build-fuzz/${target}_fuzzer" -max_len="${FUZZ_MAX_LEN[$target]}" -timeout=10 \
    -rss_limit_mb=2048 "$@"
}
