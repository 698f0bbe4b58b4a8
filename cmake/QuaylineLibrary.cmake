# Precompiled headers: one copy for every library and one for every test executable (they hold
# only Qt and standard headers, so include paths don't matter). A copy per target would cost
# about 150 MB each in a sanitizer build.
set(QUAYLINE_PCH_HEADERS <QtCore/QObject> <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <QtCore/QHash>
    <QtCore/QJsonObject> <QtCore/QJsonArray> <QtCore/QJsonValue> <optional> <vector> <map> <functional>
    <memory> <string> <variant>)

# The owners of the two shared copies; everything else reuses them.
function(quayline_precompiled_header_owner name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LINKS" ${ARGN})
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/PrecompiledHeaderOwner.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# Unity builds: each library and test executable compiles its sources in batches, one object per batch, so the
# headers they share (Qt's, gtest's) are read and their inline code is compiled once per batch rather than once
# per file. Sources are written to stand alone as well: names local to a file must be unique within its target.
# A developer editing one file may turn it off to rebuild only that file.
# Most of a debug object is the inline code of the headers, which each batch compiles again: batches of 32 cost a
# quarter less than batches of 8 (the dock library) and still give the largest libraries 4 to 9 objects to build
# side by side.
option(QUAYLINE_UNITY_BUILD "Compile the libraries and test executables in batches of sources" ON)
set(QUAYLINE_UNITY_BATCH_SIZE 32 CACHE STRING "Sources per batch of a unity build")
function(quayline_unity_build name)
  if(QUAYLINE_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUAYLINE_UNITY_BATCH_SIZE})
  endif()
endfunction()
# quayline_unity_exclude(<target> <source>...): sources compiled on their own, outside the target's batches: a name
# local to one of them is also local to another source of the target, or one sets up a header (a macro before an
# include) that an earlier source of its batch would already have read.
function(quayline_unity_exclude target)
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# The sanitizer build links its libraries shared: each of its ~90 test executables would otherwise
# carry its own copy of them (about 300 MB each, 30 GB in all).
set(QUAYLINE_LIBRARY_TYPE STATIC CACHE STRING "How the folder libraries are built: STATIC or SHARED")
set_property(CACHE QUAYLINE_LIBRARY_TYPE PROPERTY STRINGS STATIC SHARED)

# quayline_library(<name> SOURCES ... LINKS ...): one library per folder.
function(quayline_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} ${QUAYLINE_LIBRARY_TYPE} ${ARG_SOURCES})
  if(QUAYLINE_LIBRARY_TYPE STREQUAL "SHARED")
    install(TARGETS ${name} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/quayline COMPONENT libraries)
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  if(NOT TARGET quayline_library_pch)
    quayline_precompiled_header_owner(quayline_library_pch HEADERS ${QUAYLINE_PCH_HEADERS} LINKS Qt6::Core)
  endif()
  target_precompile_headers(${name} REUSE_FROM quayline_library_pch)
  quayline_unity_build(${name})
endfunction()

# quayline_test(<name> LABEL unit|ui|x11 [PROGRAM] SOURCES ... LINKS ... [PROPERTIES <ctest property> <value> ...]):
# one test executable per folder. tests/support/TestMain.cpp sets up the environment of each label.
# PROGRAM: the tests start the built quayline program (QUAYLINE_EXECUTABLE). Under the sanitizers the program takes
# over a gigabyte beside the test's own process, so each of these tests counts as two of ctest's slots: a full run
# then never starts all of them at once and runs the machine out of memory.
function(quayline_test name)
  cmake_parse_arguments(ARG "PROGRAM" "LABEL" "SOURCES;LINKS;PROPERTIES" ${ARGN})
  if(ARG_PROGRAM)
    list(APPEND ARG_PROPERTIES PROCESSORS 2)
  endif()
  # The label is built into the executable, so that it sets itself up as its label says however it is started
  # (by ctest, or by hand with a filter).
  set(label_source ${CMAKE_CURRENT_BINARY_DIR}/${name}-label.cpp)
  file(CONFIGURE OUTPUT ${label_source} CONTENT "const char* quaylineTestLabel() { return \"${ARG_LABEL}\"; }\n")
  set_source_files_properties(${label_source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  add_executable(${name} ${ARG_SOURCES} ${label_source})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} quayline_test_support)
  if(NOT TARGET quayline_test_pch)
    quayline_precompiled_header_owner(quayline_test_pch HEADERS ${QUAYLINE_PCH_HEADERS} <gtest/gtest.h>
                                      LINKS Qt6::Core GTest::gtest)
  endif()
  target_precompile_headers(${name} REUSE_FROM quayline_test_pch)
  quayline_unity_build(${name})
  if(ARG_PROGRAM)
    target_compile_definitions(${name} PRIVATE QUAYLINE_EXECUTABLE="$<TARGET_FILE:quayline>")
    add_dependencies(${name} quayline)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS ${ARG_LABEL} ${ARG_PROPERTIES})
endfunction()
