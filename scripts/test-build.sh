# How the test build is configured, sourced by the scripts that build it
# (scripts/test, scripts/check-mends) from the repository's root.
#
# The benchmarks measure optimised code (scripts/bench): built here they would
# only lengthen the sanitizer build. The tests are built with clang: it is the
# fuzz build's compiler, so every source is compiled by it on every run, and
# it compiles this unoptimised code in about two thirds of GCC's time. GCC,
# the system's compiler, builds the main job's folder (scripts/main-build.sh),
# and compiles every installed header in the check of the installed package.
# LLVM's linker links a sanitized test program in a sixth of the time of the
# system's. The libraries' sources compile in batches, as in every build
# (PELLAMOR_SOURCE_BATCH): the check of the installed package compiles the
# header of a source that is not first in its batch, after the precompiled
# headers its library's sources get, as the source's own compile would have.

# configure_test_build FOLDER: configures the test build in FOLDER.
configure_test_build() {
  local lld=-fuse-ld=lld
  cmake -S . -B "$1" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DPELLAMOR_SANITIZE=ON \
    -DPELLAMOR_BENCH=OFF -DPELLAMOR_WERROR=ON -DCMAKE_EXE_LINKER_FLAGS=$lld \
    -DCMAKE_SHARED_LINKER_FLAGS=$lld -DCMAKE_MODULE_LINKER_FLAGS=$lld >/dev/null
}
