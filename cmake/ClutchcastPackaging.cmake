# A Debian package of the Release build: cpack -G DEB in the build folder.
# Its dependencies are found by dpkg-shlibdeps from the libraries the programs
# link, plus the one plugin they load; the files are the ones the install
# rules name.
set(CLUTCHCAST_MAINTAINER "The Clutchcast developers <clutchcast@example.org>" CACHE STRING
    "Maintainer of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME clutchcast)
set(CPACK_PACKAGE_VENDOR "The Clutchcast developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "predict the offspring of a corn snake pairing")
set(CPACK_PACKAGE_DESCRIPTION
    "Clutchcast predicts the offspring of a corn snake pairing. Tick, for the
female and for the male, which colour and pattern traits each animal shows or
carries; at once it builds both parents' genotypes, fills a Punnett square
and lists the offspring as ratios or percentages, optionally folded into the
named combination morphs and collapsed to what the babies will look like.
.
The package holds the window (clutchcast) and a command-line companion
(clutchcast-cli) that prints the same report for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CLUTCHCAST_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window icon is an SVG drawn by Qt's SVG plugin, which the programs load
# at run time and dpkg-shlibdeps therefore cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
