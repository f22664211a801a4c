# The Debian package, made by `cpack -G DEB` from a Release build; it holds what Install.cmake
# installs, under /usr.
set(CPACK_PACKAGE_NAME framara)
set(CPACK_PACKAGE_VENDOR "Framara maintainers")
set(CPACK_PACKAGE_CONTACT "Framara maintainers <maintainers@framara.example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://framara.example.org/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch photo framer with borders, signature and camera data")
# Lines of the long description stay under 80 columns, as Debian wants them.
set(CPACK_PACKAGE_DESCRIPTION
    "Framara frames JPEG photographs in batches. It surrounds every picture
with up to three coloured borders and a bottom margin, may resize it to a
fixed width and filter it, may stamp a signature bitmap and a line of camera
data from its EXIF block into the margin, and writes it as a new JPEG file
into an output directory.

The package holds the window, framara, and framara-cli for scripted batches,
which frames pictures with the window's settings and prints the EXIF data of
pictures as JSON.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries' packages come from dpkg-shlibdeps; the interface and caption font is
# a run-time choice that no library names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-nanum)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Every time in the package is the time of the commit it is built from (cpack reads
# SOURCE_DATE_EPOCH), so that two builds of one commit give the same bytes.
set(CPACK_FRAMARA_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackageTime.cmake)

include(CPack)
