# What `cmake --install` puts under the prefix: the shared libraries with
# their sonames, the headers a client includes under include/pellamor, the
# simulated product's tools, the mail client's host and the contact sync, a
# CMake package (find_package(Pellamor) gives Pellamor::pellamorfw,
# Pellamor::ombrise, ...) and a pkg-config file per library. The installed libraries and programs
# find each other relative to their own folders, so a tree installed under any
# prefix runs as it lies.
#
# The install has three components, each of which installs what a build of
# its targets made, so that a build of the object library alone installs:
#   library       the object library and the platform layers under it, their
#                 headers, the CMake package and their pkg-config files
#                 (cmake --build ... --target pellamorfw);
#   product       the simulated product's library, header and pkg-config
#                 file, and its tools (--target platform_fenwold
#                 fenwold-sample-company fenwold-request);
#   contact-sync  the synchronisation's settings, engine and add-in, the mail
#                 client's object model, host and form model, and the
#                 contact sync (the rest of the package).
include(CMakePackageConfigHelpers)

set(pellamor_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Pellamor)
file(RELATIVE_PATH bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})

# pellamor_install_component(<component> <export> LIBRARIES <target>... [TOOLS <target>...])
# The shared libraries of a component, exported as Pellamor::<name> in
# Pellamor<export>Targets.cmake, and its programs, each finding the libraries
# beside itself or in the lib folder beside its bin folder.
function(pellamor_install_component component export)
  cmake_parse_arguments(ARG "" "" "LIBRARIES;TOOLS" ${ARGN})
  set_target_properties(${ARG_LIBRARIES} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${ARG_LIBRARIES} EXPORT Pellamor${export}Targets COMPONENT ${component}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(EXPORT Pellamor${export}Targets NAMESPACE Pellamor:: DESTINATION ${pellamor_cmake_dir} COMPONENT ${component})
  if(ARG_TOOLS)
    set_target_properties(${ARG_TOOLS} PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
    install(TARGETS ${ARG_TOOLS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
  endif()
endfunction()

pellamor_install_component(library Library LIBRARIES platform_automation platform_system platform_xml platform_sqlite
  platform_ado platform_processor pellamorfw)
pellamor_install_component(product Product LIBRARIES platform_fenwold TOOLS fenwold-sample-company fenwold-request)
pellamor_install_component(contact-sync ContactSync LIBRARIES ombrise platform_mail platform_forms
  TOOLS pellamor-mail-host pellamor-contact-sync)

# The add-in: the plug-in that the mail client's host loads, in a folder of
# its own with the pictures of its buttons and its manifest, which names the
# plug-in beside it, and the libraries under it: the tree runs wherever it is
# moved.
set_target_properties(veltrane kantrell_classes PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(kantrell PROPERTIES INSTALL_RPATH "$ORIGIN/..")
install(TARGETS veltrane kantrell_classes LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT contact-sync)
install(TARGETS kantrell LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/pellamor COMPONENT contact-sync)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/fwMerrowin/Images DESTINATION ${CMAKE_INSTALL_LIBDIR}/pellamor
  COMPONENT contact-sync)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/kantrell.addin CONTENT "[AddIn]
ProgID=Tandera.Connect
FriendlyName=Fenwold Tandera for Outlook
LoadBehavior=3
Module=$<TARGET_FILE_NAME:kantrell>
")
install(FILES ${PROJECT_BINARY_DIR}/kantrell.addin DESTINATION ${CMAKE_INSTALL_LIBDIR}/pellamor COMPONENT contact-sync)

# pellamor_install_headers(<folder> [COMPONENT <component>] [INTERNALS <path>...])
# The headers of a folder and of the folders under it, at the addresses they
# have in the tree ("pellamor/lists/Customers.h", "platform/automation/
# Variant.h"), less its internals: paths relative to the folder, of headers
# or of whole folders. They belong to the library's component unless another
# is named.
function(pellamor_install_headers folder)
  cmake_parse_arguments(ARG "" "COMPONENT" "INTERNALS" ${ARGN})
  if(NOT ARG_COMPONENT)
    set(ARG_COMPONENT library)
  endif()
  set(excluded "")
  foreach(internal ${ARG_INTERNALS})
    list(APPEND excluded PATTERN ${internal} EXCLUDE)
  endforeach()
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pellamor/${folder}
    COMPONENT ${ARG_COMPONENT} FILES_MATCHING PATTERN "*.h" PATTERN "*.def" ${excluded})
endfunction()

# Only the headers that a client includes are installed. A header is internal
# when only the sources of its own folder include it (the tables and helpers
# behind the public classes, the start-up) or when it lies in a folder of
# internals (the programs' own tools/). No installed header may include an
# internal one: the consumer check compiles every installed header on its
# own, so an internal header that a public one comes to include fails there
# until it leaves its list here.
pellamor_install_headers(platform/automation)
pellamor_install_headers(platform/system INTERNALS Ascii.h tools)
pellamor_install_headers(platform/xml)
pellamor_install_headers(platform/processor)
# A client hands the database export a connection of its own.
pellamor_install_headers(platform/ado INTERNALS Backend.h ConnectionString.h Values.h)
pellamor_install_headers(platform/mail COMPONENT contact-sync INTERNALS ContactCard.h)
# The Qt binder is not installed, nor the mail client's window that stands on
# it (platform/mailclient): a client shows the form model through its own display.
pellamor_install_headers(platform/forms COMPONENT contact-sync INTERNALS qt)
# The object library installs what its one include (pellamor/pellamor.h)
# reaches; the rest are its internals: the record tables and their engine,
# the request builder, the session's state, the database export's workings
# and the helpers behind the public classes.
pellamor_install_headers(pellamor INTERNALS
  base/CacheLines.h base/CollectionMembers.h base/CustomFieldResponses.h base/PendingKeys.h base/RecordTable.h
  base/SaveFiles.h base/Sequence.h base/TableEngine.h base/TableVocabulary.h base/ValidationPass.h base/pmEventSink.h
  base/pmListObjectRefRoutines.h
  core/ClientPaths.h core/DebugLog.h core/DomElements.h core/EnumCatalogue.h core/EnumTexts.h core/ModConvertDtypes.h
  core/NotYetAvailable.h core/ReportTypes.h core/RequestText.h core/SaveFileReading.h core/SecondSession.h
  core/SessionState.h
  core/Startup.h core/VersionGates.h core/modSystem.h core/xmlBldr.h
  dbexport/CustomFieldColumns.h dbexport/DatabaseExport.h dbexport/ExportState.h dbexport/ExportWriting.h
  dbexport/LineDetails.h dbexport/RecordLoop.h dbexport/RecordUpdate.h dbexport/RecursiveRefetch.h
  dbexport/TableClearing.h dbexport/UpdateMode.h
  lists/ClassificationTables.h lists/ItemTables.h lists/ListCollectionMembers.h lists/NameRecordTable.h
  reports/ReportIndent.h
  transactions/DueDates.h transactions/ExpenseAndItemLines.h transactions/HeldLinesRow.h transactions/ItemLinesRow.h
  transactions/LineCollectionMembers.h transactions/LineOwners.h
  transactions/NamedRecords.h transactions/RowChecks.h transactions/SalesFields.h
  transactions/SalesMembers.h
  transactions/UsedLines.h)
pellamor_install_headers(fwSyncDataShare COMPONENT contact-sync INTERNALS Registry.h SettingsStore.h SettingsTexts.h)
# Of the simulated product only its registration is public: a client installs
# the product by registering it, and the rest is the product's own. The
# SQLite layer's header is for the system's own components alone.
install(FILES ${PROJECT_SOURCE_DIR}/platform/fenwold/RequestProcessor.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pellamor/platform/fenwold COMPONENT product)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/PellamorConfig.cmake.in
  ${PROJECT_BINARY_DIR}/PellamorConfig.cmake INSTALL_DESTINATION ${pellamor_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/PellamorConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/PellamorConfig.cmake ${PROJECT_BINARY_DIR}/PellamorConfigVersion.cmake
  DESTINATION ${pellamor_cmake_dir} COMPONENT library)

# pellamor_pkg_config(<target> <component> <description> [REQUIRES <module>...])
# <module>.pc for the target's library, named as the library's file is,
# installed with the component. Its prefix is found from where the file lies.
file(RELATIVE_PATH pc_to_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
function(pellamor_pkg_config target component description)
  cmake_parse_arguments(ARG "" "" "REQUIRES" ${ARGN})
  get_target_property(library ${target} OUTPUT_NAME)
  if(NOT library)
    set(library ${target})
  endif()
  set(PC_NAME ${library})
  set(PC_DESCRIPTION ${description})
  list(JOIN ARG_REQUIRES " " PC_REQUIRES)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/pellamor.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${library}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${library}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    COMPONENT ${component})
endfunction()

pellamor_pkg_config(platform_automation library "Objects, Variants and late binding of the Pellamor libraries")
pellamor_pkg_config(platform_system library "Registry, files and dialogs of the Pellamor libraries"
  REQUIRES pellamor-automation)
pellamor_pkg_config(platform_xml library "The XML DOM of the Pellamor libraries" REQUIRES pellamor-automation pellamor-system)
pellamor_pkg_config(platform_ado library "ADO connections, commands and recordsets on Jet files and MySQL servers"
  REQUIRES pellamor-automation)
pellamor_pkg_config(pellamorfw library "Pellamor: the Fenwold company file as objects"
  REQUIRES pellamor-automation pellamor-system pellamor-xml pellamor-ado)
pellamor_pkg_config(ombrise contact-sync "Ombrise: the contact synchronisation's shared settings"
  REQUIRES pellamor-automation pellamor-system pellamor-xml)
pellamor_pkg_config(platform_fenwold product "The simulated Fenwold product and its request processor"
  REQUIRES pellamor-automation pellamor-system pellamor-xml)
pellamor_pkg_config(platform_mail contact-sync "The mail client's object model over a vCard folder, and its add-in host"
  REQUIRES pellamor-automation pellamor-system pellamor-xml)
pellamor_pkg_config(platform_forms contact-sync "The form model, host services and scripted display of the Pellamor add-in"
  REQUIRES pellamor-automation pellamor-system)
