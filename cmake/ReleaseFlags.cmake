# The Release build, which the Debian package is made from, is hardened with the flags Debian's
# dpkg-buildflags gives with every hardening feature on (format, fortify, stack protector, stack
# clash protection, read-only relocations bound at start, position independent executables),
# and is built so that the same sources give the same bytes in any folder: no path of the
# sources or the build and no build time reaches a program.
# Position independent code for executables (-fPIE), not for shared objects (-fPIC, which
# POSITION_INDEPENDENT_CODE would give the static libraries), so that calls inside the
# libraries stay open to inlining.
set(FRAMARA_HARDENING_COMPILE
    -Wformat -Werror=format-security -D_FORTIFY_SOURCE=2 -fstack-protector-strong
    -fstack-clash-protection -fPIE)
set(FRAMARA_HARDENING_LINK -Wl,-z,relro -Wl,-z,now -pie)
# The build folder's map comes last, so that GCC takes it for a build folder inside the sources.
set(FRAMARA_REPRODUCIBLE_COMPILE -Wdate-time -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
    -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)

add_compile_options(
  "$<$<CONFIG:Release>:${FRAMARA_HARDENING_COMPILE};${FRAMARA_REPRODUCIBLE_COMPILE}>")
add_link_options("$<$<CONFIG:Release>:${FRAMARA_HARDENING_LINK}>")
