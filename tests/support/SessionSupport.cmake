# The private X session, session bus and preferences folder that the x11 tests and the benchmarks of the real
# backend both start: one library, so that the two cannot drift apart. No GoogleTest in it.
add_library(quayline_session_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/XvfbSession.h ${CMAKE_CURRENT_LIST_DIR}/XvfbSession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WaitUntil.h ${CMAKE_CURRENT_LIST_DIR}/WaitUntil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EndProcess.h ${CMAKE_CURRENT_LIST_DIR}/EndProcess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportPipe.h ${CMAKE_CURRENT_LIST_DIR}/ReportPipe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrivateSessionBus.h ${CMAKE_CURRENT_LIST_DIR}/PrivateSessionBus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProcessHandle.h ${CMAKE_CURRENT_LIST_DIR}/ProcessHandle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrivatePreferencesFolder.h ${CMAKE_CURRENT_LIST_DIR}/PrivatePreferencesFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/X11ServerProbe.h ${CMAKE_CURRENT_LIST_DIR}/X11ServerProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScopedEnvironmentVariable.h)
target_include_directories(quayline_session_support PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
quayline_unity_build(quayline_session_support)
target_link_libraries(quayline_session_support PUBLIC quayline_platform Qt6::Core Qt6::Gui PRIVATE PkgConfig::XCB)
# The release tree builds it only for the benchmarks, which its default build leaves out.
if(NOT QUAYLINE_BUILD_TESTS)
  set_target_properties(quayline_session_support PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
