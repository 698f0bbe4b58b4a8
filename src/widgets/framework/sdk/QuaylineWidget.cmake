# Builds a marketplace widget as a bundle the dock loads:
#
#   quayline_add_widget(<target> ID <reverse-dns id> NAME <display name> SOURCES <files...>
#                       [MAX_SLOT_SPAN <1..3>] [BUNDLE_DIR <folder>] [RESOURCES <files...>])
#
# makes <BUNDLE_DIR>/<target>.bundle/Contents/{Info.plist, Linux/<target>, Resources/}. The provider class puts
# QUAYLINE_WIDGET_METADATA beside Q_OBJECT and may return QUAYLINE_WIDGET_ID from id(). The caller finds Qt 6 first.
include_guard(GLOBAL)

function(quayline_add_widget target)
  set(sdk_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  if(EXISTS ${sdk_dir}/QuaylineWidgetProvider.h)
    set(sdk_include_dir ${sdk_dir})
  else()
    # Installed: share/quayline/sdk beside include/quayline/sdk.
    get_filename_component(sdk_include_dir ${sdk_dir}/../../../include/quayline/sdk ABSOLUTE)
  endif()
  cmake_parse_arguments(ARG "" "ID;NAME;MAX_SLOT_SPAN;BUNDLE_DIR" "SOURCES;RESOURCES" ${ARGN})
  if(NOT ARG_ID MATCHES "^[A-Za-z0-9][A-Za-z0-9._-]*$")
    message(FATAL_ERROR "quayline_add_widget: ID must be a reverse-DNS name, got '${ARG_ID}'")
  endif()
  if(NOT ARG_NAME)
    set(ARG_NAME ${target})
  endif()
  string(REGEX MATCH "[<>&\"]" unsafe_name "${ARG_NAME}")
  if(unsafe_name)
    message(FATAL_ERROR "quayline_add_widget: NAME must not hold < > & or \"")
  endif()
  if(NOT ARG_BUNDLE_DIR)
    set(ARG_BUNDLE_DIR ${CMAKE_CURRENT_BINARY_DIR})
  endif()

  # The member count the SDK header declares is what this widget was built against.
  file(STRINGS ${sdk_include_dir}/QuaylineWidgetProvider.h count_line
       REGEX "^#define QUAYLINE_WIDGET_SDK_REQUIREMENT_COUNT [0-9]+$")
  string(REGEX REPLACE ".* ([0-9]+)$" "\\1" requirement_count "${count_line}")
  if(NOT requirement_count)
    message(FATAL_ERROR "quayline_add_widget: no requirement count in the SDK header")
  endif()

  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}-widget)
  set(WIDGET_ID ${ARG_ID})
  set(WIDGET_NAME ${ARG_NAME})
  set(WIDGET_EXECUTABLE ${target})
  set(WIDGET_REQUIREMENT_COUNT ${requirement_count})
  file(CONFIGURE OUTPUT ${generated}/quayline-widget.json
       CONTENT "{\"id\": \"@WIDGET_ID@\", \"sdkRequirementCount\": @WIDGET_REQUIREMENT_COUNT@}\n" @ONLY)
  set(span_entry "")
  if(ARG_MAX_SLOT_SPAN)
    set(span_entry "  <key>maxSlotSpan</key>\n  <integer>${ARG_MAX_SLOT_SPAN}</integer>\n")
  endif()
  file(CONFIGURE OUTPUT ${generated}/Info.plist @ONLY CONTENT
"<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">
<plist version=\"1.0\">
<dict>
  <key>CFBundleIdentifier</key>
  <string>@WIDGET_ID@</string>
  <key>CFBundleName</key>
  <string>@WIDGET_NAME@</string>
  <key>CFBundleExecutable</key>
  <string>@WIDGET_EXECUTABLE@</string>
@span_entry@</dict>
</plist>
")

  add_library(${target} MODULE ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES AUTOMOC ON PREFIX "" SUFFIX "" CXX_VISIBILITY_PRESET hidden)
  target_include_directories(${target} PRIVATE ${sdk_include_dir} ${generated})
  target_compile_definitions(${target} PRIVATE QUAYLINE_WIDGET_ID="${ARG_ID}")
  target_compile_features(${target} PRIVATE cxx_std_20)
  target_link_libraries(${target} PRIVATE Qt6::Widgets)

  # A fresh file each time: a running dock keeps the old one mapped.
  set(bundle ${ARG_BUNDLE_DIR}/${target}.bundle)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle}/Contents/Linux ${bundle}/Contents/Resources
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${generated}/Info.plist ${bundle}/Contents/Info.plist
    COMMAND ${CMAKE_COMMAND} -E rm -f ${bundle}/Contents/Linux/${target}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${bundle}/Contents/Linux/${target}
    VERBATIM)
  foreach(resource IN LISTS ARG_RESOURCES)
    get_filename_component(resource_path ${resource} ABSOLUTE)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${resource_path} ${bundle}/Contents/Resources/
      VERBATIM)
  endforeach()
  set_property(TARGET ${target} PROPERTY QUAYLINE_WIDGET_BUNDLE ${bundle})
endfunction()
