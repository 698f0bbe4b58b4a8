# Writes the desktop entry at install time. Its file name is the bundle identifier, which is how the
# desktop finds us. Exec quoting: inside double quotes a backslash, quote, dollar or backtick takes a
# backslash and a percent sign is doubled (one alone starts a field code); then every backslash is
# doubled again, as in any string value of the file.
if(IS_ABSOLUTE "${quayline_bindir}")
  set(quayline_exec "${quayline_bindir}/quayline")
else()
  set(quayline_exec "${CMAKE_INSTALL_PREFIX}/${quayline_bindir}/quayline")
endif()
foreach(c "\\" "\"" "$" "`")
  string(REPLACE "${c}" "\\${c}" quayline_exec "${quayline_exec}")
endforeach()
string(REPLACE "%" "%%" quayline_exec "${quayline_exec}")
string(REPLACE "\\" "\\\\" quayline_exec "${quayline_exec}")
set(QUAYLINE_DESKTOP_EXEC "\"${quayline_exec}\"")
set(applications "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${quayline_datadir}/applications")
configure_file("${quayline_desktop_template}" "${applications}/com.vovudidazov.quayline.desktop" @ONLY)
message(STATUS "Installing: ${applications}/com.vovudidazov.quayline.desktop")
