# Writes the desktop entry at install time. Its file name is the bundle identifier, which is how the
# desktop finds us. Exec quoting: inside double quotes a backslash, quote, dollar or backtick takes a
# backslash.
if(IS_ABSOLUTE "${quayline_bindir}")
  set(quayline_exec "${quayline_bindir}/quayline")
else()
  set(quayline_exec "${CMAKE_INSTALL_PREFIX}/${quayline_bindir}/quayline")
endif()
foreach(c "\\" "\"" "$" "`")
  string(REPLACE "${c}" "\\${c}" quayline_exec "${quayline_exec}")
endforeach()
set(QUAYLINE_DESKTOP_EXEC "\"${quayline_exec}\"")
set(applications "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${quayline_datadir}/applications")
configure_file("${quayline_desktop_template}" "${applications}/com.vovudidazov.quayline.desktop" @ONLY)
message(STATUS "Installing: ${applications}/com.vovudidazov.quayline.desktop")
