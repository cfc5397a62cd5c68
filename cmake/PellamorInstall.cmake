# What `cmake --install` puts under the prefix: the shared libraries with
# their sonames, the headers a client includes under include/pellamor, the
# simulated product's tools, the mail client's host and the contact sync, a
# CMake package (find_package(Pellamor) gives Pellamor::pellamorfw,
# Pellamor::ombrise, ...) and a pkg-config file per library. The installed libraries and programs
# find each other relative to their own folders, so a tree installed under any
# prefix runs as it lies.
include(CMakePackageConfigHelpers)

set(pellamor_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Pellamor)
set(pellamor_libraries platform_automation platform_system platform_xml platform_sqlite platform_ado pellamorfw ombrise
  platform_fenwold platform_mail platform_forms)
set(pellamor_tools fenwold-sample-company fenwold-request pellamor-mail-host pellamor-contact-sync)

file(RELATIVE_PATH bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
set_target_properties(${pellamor_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(${pellamor_tools} PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")

install(TARGETS ${pellamor_libraries} platform_processor EXPORT PellamorTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS ${pellamor_tools} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The add-in: the plug-in that the mail client's host loads, in a folder of
# its own with the pictures of its buttons, the libraries under it, and its
# manifest, which names the plug-in where this install put it.
set_target_properties(veltrane kantrell_classes PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(kantrell PROPERTIES INSTALL_RPATH "$ORIGIN/..")
install(TARGETS veltrane kantrell_classes LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS kantrell LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/pellamor)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/fwMerrowin/Images DESTINATION ${CMAKE_INSTALL_LIBDIR}/pellamor)
install(CODE "
  set(manifest \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/pellamor/kantrell.addin\")
  message(STATUS \"Installing: \${manifest}\")
  file(WRITE \"\${manifest}\" \"[AddIn]\\nProgID=Tandera.Connect\\nFriendlyName=Fenwold Tandera for Outlook\\nLoadBehavior=3\\nModule=\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pellamor/$<TARGET_FILE_NAME:kantrell>\\n\")
")

# pellamor_install_headers(<folder> [INTERNALS <path>...])
# The headers of a folder and of the folders under it, at the addresses they
# have in the tree ("pellamor/lists/Customers.h", "platform/automation/
# Variant.h"), less its internals: paths relative to the folder, of headers
# or of whole folders.
function(pellamor_install_headers folder)
  cmake_parse_arguments(ARG "" "" "INTERNALS" ${ARGN})
  set(excluded "")
  foreach(internal ${ARG_INTERNALS})
    list(APPEND excluded PATTERN ${internal} EXCLUDE)
  endforeach()
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pellamor/${folder}
    FILES_MATCHING PATTERN "*.h" PATTERN "*.def" ${excluded})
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
pellamor_install_headers(platform/mail INTERNALS ContactCard.h)
# The Qt binder is not installed, nor the mail client's window that stands on
# it (platform/mailclient): a client shows the form model through its own display.
pellamor_install_headers(platform/forms INTERNALS qt)
# The object library installs what its one include (pellamor/pellamor.h)
# reaches; the rest are its internals: the record tables and their engine,
# the request builder, the session's state, the database export's workings
# and the helpers behind the public classes.
pellamor_install_headers(pellamor INTERNALS
  base/CacheLines.h base/CollectionMembers.h base/CustomFieldResponses.h base/PendingKeys.h base/RecordTable.h
  base/SaveFiles.h base/Sequence.h base/TableEngine.h base/TableVocabulary.h base/ValidationPass.h base/pmEventSink.h
  base/pmListObjectRefRoutines.h
  core/ClientPaths.h core/DebugLog.h core/DomElements.h core/EnumCatalogue.h core/EnumTexts.h core/ModConvertDtypes.h
  core/NotYetAvailable.h core/ReportTypes.h core/SaveFileReading.h core/SecondSession.h core/SessionState.h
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
pellamor_install_headers(fwSyncDataShare INTERNALS Registry.h SettingsStore.h SettingsTexts.h)
# Of the simulated product only its registration is public: a client installs
# the product by registering it, and the rest is the product's own. The
# SQLite layer's header is for the system's own components alone.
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
pellamor_pkg_config(platform_ado "ADO connections, commands and recordsets on Jet files and MySQL servers"
  REQUIRES pellamor-automation)
pellamor_pkg_config(pellamorfw "Pellamor: the Fenwold company file as objects"
  REQUIRES pellamor-automation pellamor-system pellamor-xml pellamor-ado)
pellamor_pkg_config(ombrise "Ombrise: the contact synchronisation's shared settings"
  REQUIRES pellamor-automation pellamor-system pellamor-xml)
pellamor_pkg_config(platform_fenwold "The simulated Fenwold product and its request processor"
  REQUIRES pellamor-automation pellamor-system pellamor-xml)
pellamor_pkg_config(platform_mail "The mail client's object model over a vCard folder, and its add-in host"
  REQUIRES pellamor-automation pellamor-system pellamor-xml)
pellamor_pkg_config(platform_forms "The form model, host services and scripted display of the Pellamor add-in"
  REQUIRES pellamor-automation pellamor-system)
