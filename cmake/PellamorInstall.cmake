# What `cmake --install` puts under the prefix: the shared libraries with
# their sonames, the headers under include/pellamor, the simulated product's
# tools, a CMake package (find_package(Pellamor) gives Pellamor::pellamorfw,
# Pellamor::ombrise, ...) and a pkg-config file per library. The installed
# libraries and tools find each other relative to their own folders, so a
# tree installed under any prefix runs as it lies.
include(CMakePackageConfigHelpers)

set(pellamor_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Pellamor)
set(pellamor_libraries platform_automation platform_system platform_xml platform_sqlite pellamorfw ombrise
  platform_fenwold)
set(pellamor_tools fenwold-sample-company fenwold-request)

file(RELATIVE_PATH bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
set_target_properties(${pellamor_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(${pellamor_tools} PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")

install(TARGETS ${pellamor_libraries} platform_processor EXPORT PellamorTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS ${pellamor_tools} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The headers keep the addresses they have in the tree ("pellamor/lists/
# Customers.h", "platform/automation/Variant.h"). Of the simulated product
# only its registration is public; the rest is its own.
foreach(folder pellamor platform/automation platform/system platform/xml platform/processor fwSyncDataShare)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pellamor/${folder}
    FILES_MATCHING PATTERN "*.h" PATTERN "*.def")
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/platform/fenwold/RequestProcessor.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pellamor/platform/fenwold)

install(EXPORT PellamorTargets NAMESPACE Pellamor:: DESTINATION ${pellamor_cmake_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/PellamorConfig.cmake.in
  ${PROJECT_BINARY_DIR}/PellamorConfig.cmake INSTALL_DESTINATION ${pellamor_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/PellamorConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/PellamorConfig.cmake ${PROJECT_BINARY_DIR}/PellamorConfigVersion.cmake
  DESTINATION ${pellamor_cmake_dir})

# pellamor_pkg_config(<target> <description> [REQUIRES <module>...])
# <module>.pc for the target's library, named as the library's file is. Its
# prefix is found from where the file lies.
file(RELATIVE_PATH pc_to_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
function(pellamor_pkg_config target description)
  cmake_parse_arguments(ARG "" "" "REQUIRES" ${ARGN})
  get_target_property(library ${target} OUTPUT_NAME)
  if(NOT library)
    set(library ${target})
  endif()
  set(PC_NAME ${library})
  set(PC_DESCRIPTION ${description})
  list(JOIN ARG_REQUIRES " " PC_REQUIRES)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/pellamor.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${library}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${library}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()

pellamor_pkg_config(platform_automation "Objects, Variants and late binding of the Pellamor libraries")
pellamor_pkg_config(platform_system "Registry, files and dialogs of the Pellamor libraries"
  REQUIRES pellamor-automation)
pellamor_pkg_config(platform_xml "The XML DOM of the Pellamor libraries" REQUIRES pellamor-automation pellamor-system)
pellamor_pkg_config(pellamorfw "Pellamor: the Fenwold company file as objects"
  REQUIRES pellamor-automation pellamor-system pellamor-xml)
pellamor_pkg_config(ombrise "Ombrise: the contact synchronisation's shared settings"
  REQUIRES pellamor-automation pellamor-system pellamor-xml)
pellamor_pkg_config(platform_fenwold "The simulated Fenwold product and its request processor"
  REQUIRES pellamor-automation pellamor-system pellamor-xml)
