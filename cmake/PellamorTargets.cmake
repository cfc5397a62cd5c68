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

# pellamor_precompile_headers(<target> [SHARED] [<header>...])
# The standard headers nearly every source includes, and the headers given,
# parsed once for the target rather than once for each of its objects, when
# clang compiles (the test build) and the target compiles more than two
# objects, or is SHARED (other targets reuse its headers): making the header
# costs more than parsing them in two. GCC's are some 60 MB a target, and the
# build without them is where a source that leaves out an include it needs
# still fails.
function(pellamor_precompile_headers target)
  cmake_parse_arguments(ARG "SHARED" "" "" ${ARGN})
  get_target_property(objects ${target} SOURCES)
  list(LENGTH objects objects)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (ARG_SHARED OR objects GREATER 2))
    target_precompile_headers(${target} PRIVATE <algorithm> <cstdint> <functional> <map> <memory> <optional> <string>
      <string_view> <utility> <vector> ${ARG_UNPARSED_ARGUMENTS})
  endif()
endfunction()

# pellamor_platform_layer(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# One shared library per platform layer, target platform_<name>, file
# libpellamor-<name>.so: a process holds one copy of a layer however many of
# the system's libraries use it, as it holds one class registry. DEPS are the
# layers below it; PRIVATE_DEPS the third-party libraries it wraps, which its
# users neither see nor include.
function(pellamor_platform_layer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  pellamor_library_sources(sources platform_${name} ${ARG_SOURCES})
  add_library(platform_${name} SHARED ${sources})
  set_target_properties(platform_${name} PROPERTIES OUTPUT_NAME pellamor-${name} EXPORT_NAME ${name}
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  pellamor_usage_requirements(platform_${name} PUBLIC)
  target_link_libraries(platform_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  pellamor_precompile_headers(platform_${name})
endfunction()

# pellamor_deliverable(<name> SOURCES ...)
# One of the shared libraries the system ships, named lib<name>.so with the
# project's version and the major version as its soname.
function(pellamor_deliverable name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  pellamor_library_sources(sources ${name} ${ARG_SOURCES})
  add_library(${name} SHARED ${sources})
  set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  pellamor_usage_requirements(${name} PUBLIC)
  pellamor_precompile_headers(${name})
endfunction()

# pellamor_test(<name> SOURCES ... [DEPS ...] [SHARDS n] [OWN_HEADERS])
# A GoogleTest executable that CTest runs whole, as one test, or split into
# n shards that run side by side (GoogleTest's own sharding: every test in
# exactly one shard). A process per program rather than per test: starting
# a sanitized process costs more than most tests. A failure still names its
# test, in the output that CTest shows for a failed run.
#
# GoogleTest's headers are compiled once for every test program, not once
# per file (pellamor_test_headers), except in a program that is OWN_HEADERS:
# one whose libraries change the compile flags (Qt asks for -fPIC), which a
# precompiled header must share.
#
# ENVIRONMENT adds NAME=value settings to each run: paths of the build tree
# go there rather than into compile definitions, so that the objects read
# the same in every clone and the compiler cache reuses them.
#
# QT_WIDGETS runs the program on Qt's offscreen platform, with no display,
# and leaves to Qt the threads it keeps past the application
# (tests/support/QtThreadLeaks.supp).
function(pellamor_test name)
  cmake_parse_arguments(ARG "OWN_HEADERS;QT_WIDGETS" "SHARDS" "SOURCES;DEPS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  if(ARG_QT_WIDGETS)
    list(APPEND ARG_ENVIRONMENT QT_QPA_PLATFORM=offscreen
         "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/QtThreadLeaks.supp")
  endif()
  pellamor_batches(batches ${name} ${PELLAMOR_TEST_BATCH} ${ARG_SOURCES})
  add_executable(${name} ${batches})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  if(NOT ARG_OWN_HEADERS)
    target_precompile_headers(${name} REUSE_FROM pellamor_test_headers)
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(test ${name})
    if(ARG_SHARDS GREATER 1)
      set(test ${name}.${shard})
    endif()
    add_test(NAME ${test} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${test} PROPERTIES ENVIRONMENT
      "PELLAMOR_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard};${ARG_ENVIRONMENT}")
  endforeach()
endfunction()

# pellamor_batches(<out-var> <name> <size> <sources>...)
# The sources compiled <size> to an object: each file alone parses the
# headers that the others parse too, and compiles again every inline
# function and template instance that they use, which is most of a cold
# build's time. A batch is a file in the build folder that includes its
# sources by their path from the repository root, so that it reads the same
# in every clone and ccache finds an earlier clone's object. Sources in one
# batch share a translation unit: their file-local names must differ. A
# source whose SKIP_UNITY_BUILD_INCLUSION property is set compiles alone, as
# every source does when <size> is 1.
function(pellamor_batches out name size)
  if(size LESS_EQUAL 1 OR ARGC LESS_EQUAL 4)
    set(${out} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  set(batches "")
  set(batched "")
  foreach(source IN LISTS ARGN)
    get_source_file_property(alone "${source}" SKIP_UNITY_BUILD_INCLUSION)
    if(alone)
      list(APPEND batches "${source}")
    else()
      list(APPEND batched "${source}")
    endif()
  endforeach()
  set(text "")
  set(count 0)
  set(index 0)
  list(LENGTH batched total)
  foreach(source IN LISTS batched)
    get_filename_component(source "${source}" ABSOLUTE)
    file(RELATIVE_PATH path "${PROJECT_SOURCE_DIR}" "${source}")
    string(APPEND text "#include \"${path}\"\n")
    math(EXPR count "${count} + 1")
    math(EXPR filled "${count} % ${size}")
    if(filled EQUAL 0 OR count EQUAL total)
      set(batch "${CMAKE_CURRENT_BINARY_DIR}/${name}_batches/batch${index}.cpp")
      file(CONFIGURE OUTPUT "${batch}" CONTENT "${text}" @ONLY)
      # GCC takes a file that another includes for a header, and warns of a
      # class whose member or base has a type of the anonymous namespace, as
      # a header's would have one in every file that includes it; a source's
      # own file-local types are that source's, batched or not.
      set_source_files_properties("${batch}" PROPERTIES COMPILE_OPTIONS
        "$<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>")
      list(APPEND batches "${batch}")
      math(EXPR index "${index} + 1")
      set(text "")
    endif()
  endforeach()
  set(${out} ${batches} PARENT_SCOPE)
endfunction()

# pellamor_library_sources(<out-var> <name> <sources>...)
# A library's sources, PELLAMOR_SOURCE_BATCH to an object (pellamor_batches).
function(pellamor_library_sources out name)
  pellamor_batches(batches ${name} ${PELLAMOR_SOURCE_BATCH} ${ARGN})
  set(${out} ${batches} PARENT_SCOPE)
endfunction()

# pellamor_test_headers()
# The precompiled headers that every test program shares: GoogleTest's, the
# standard ones every test file uses, and the tests' own error matchers.
function(pellamor_test_headers)
  # A test program of no tests, so that it is compiled as the programs that share its headers are.
  add_executable(pellamor_test_headers ${PROJECT_SOURCE_DIR}/tests/support/PrecompiledHeaders.cpp)
  target_link_libraries(pellamor_test_headers PRIVATE GTest::gmock GTest::gtest_main)
  target_precompile_headers(pellamor_test_headers PRIVATE <gmock/gmock.h> <gtest/gtest.h> <string> <string_view>
    <vector> "${PROJECT_SOURCE_DIR}/tests/support/ComErrors.h")
endfunction()

# pellamor_bench(<name> SOURCES ... [DEPS ...])
function(pellamor_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
