# Sourced by the test and package scripts: configures DIR as the Debian
# package is built (Release, Debian's hardening flags). The test script runs
# every test in this same build and then packages it, so the code that ships
# is the code that was tested, compiled once.
#   release_configure DIR WITH_TESTS(ON|OFF) WERROR(ON|OFF)

release_configure() {
  local dir=$1 with_tests=$2 werror=$3 cxxflags ldflags
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  # Without -g: the package is stripped, and the tests report files and lines
  # themselves, so debug information would only cost compile time.
  cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
  cxxflags=$(sed -E 's/(^| )-g( |$)/ /g' <<<"$cxxflags")
  ldflags=$(dpkg-buildflags --get LDFLAGS)
  # Release with Debian's own optimisation level (-O2), not CMake's -O3.
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
    -DCLUTCHCAST_WERROR="$werror" \
    -DCLUTCHCAST_SANITIZE=OFF -DCLUTCHCAST_BUILD_UI=ON \
    -DCLUTCHCAST_BUILD_TESTS="$with_tests" -DCLUTCHCAST_BUILD_BENCH="$with_tests" \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
}
