# Helpers that keep the per-folder CMakeLists files to one line a target.

# pellamor_usage_requirements(<target> PUBLIC|INTERFACE)
# What a user of the target needs, in the tree and installed: the headers,
# addressed from the repository root (installed under include/pellamor), and
# C++20, which the headers are written in.
function(pellamor_usage_requirements target scope)
  target_include_directories(${target} ${scope}
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/pellamor>)
  target_compile_features(${target} ${scope} cxx_std_20)
endfunction()

# pellamor_platform_layer(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# One shared library per platform layer, target platform_<name>, file
# libpellamor-<name>.so: a process holds one copy of a layer however many of
# the system's libraries use it, as it holds one class registry. DEPS are the
# layers below it; PRIVATE_DEPS the third-party libraries it wraps, which its
# users neither see nor include.
function(pellamor_platform_layer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(platform_${name} SHARED ${ARG_SOURCES})
  set_target_properties(platform_${name} PROPERTIES OUTPUT_NAME pellamor-${name} EXPORT_NAME ${name}
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  pellamor_usage_requirements(platform_${name} PUBLIC)
  target_link_libraries(platform_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# pellamor_deliverable(<name> SOURCES ...)
# One of the shared libraries the system ships, named lib<name>.so with the
# project's version and the major version as its soname.
function(pellamor_deliverable name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  pellamor_usage_requirements(${name} PUBLIC)
endfunction()

# pellamor_test(<name> SOURCES ... [DEPS ...])
# A GoogleTest executable whose tests CTest discovers one by one.
function(pellamor_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${name}."
    PROPERTIES ENVIRONMENT "PELLAMOR_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()

# pellamor_bench(<name> SOURCES ... [DEPS ...])
function(pellamor_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
