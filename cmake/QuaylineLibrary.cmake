# Precompiled Qt headers shared in spirit by every target; each target builds its own copy
# because include paths differ between folders.
set(QUAYLINE_PCH_HEADERS <QtCore/QObject> <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <QtCore/QHash>
    <QtCore/QJsonObject> <QtCore/QJsonArray> <QtCore/QJsonValue> <optional> <vector> <map> <functional>
    <memory> <string> <variant>)

# quayline_library(<name> SOURCES ... LINKS ...): one static library per folder.
function(quayline_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  target_precompile_headers(${name} PRIVATE ${QUAYLINE_PCH_HEADERS})
endfunction()

# quayline_test(<name> LABEL unit|ui|x11 SOURCES ... LINKS ...): one test executable per folder.
# tests/support/TestMain.cpp sets up the environment of each label.
function(quayline_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} quayline_test_support)
  target_precompile_headers(${name} PRIVATE ${QUAYLINE_PCH_HEADERS} <gtest/gtest.h>)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "QUAYLINE_TEST_LABEL=${ARG_LABEL}")
endfunction()
