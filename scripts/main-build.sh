# The one optimised build folder, sourced by the scripts that build in it: the
# main job builds its programs there, the reports theirs, and a user builds and
# installs the whole package from it, so that each target compiles once.
# Neither the tests nor the benchmarks are built there (scripts/test has a
# folder of its own).
main_build=build/main-job
main_build_options=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLAMOR_TESTS=OFF -DPELLAMOR_BENCH=OFF)
