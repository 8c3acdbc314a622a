# Run by `cmake --install` before the rules that install its files: writes into the build tree's install folder
# (TWINLEX_INSTALL_STAGE) the two installed files whose text names the installed prefix, the desktop entry with the
# installed program's path and the class registry that names the installed engine (registered by the installed
# registration tool; a staging DESTDIR is taken out of the paths it writes). The install() rules that follow copy
# them into the prefix, so that install_manifest.txt lists them as it lists every other installed file.
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(folder "$ENV{DESTDIR}${prefix}/${TWINLEX_INSTALL_DIR}")

# A file an earlier install by another user (root) left here is replaced, never written through.
set(desktop "${TWINLEX_INSTALL_STAGE}/twinlex.desktop")
file(REMOVE "${desktop}")
set(TWINLEX_EXEC "${prefix}/bin/twinlex")
configure_file("${TWINLEX_SHARE_SOURCE}/twinlex.desktop.in" "${desktop}" @ONLY)

if(TWINLEX_WITH_ENGINE)
  set(registry "${TWINLEX_INSTALL_STAGE}/classes.ini")
  file(REMOVE "${registry}" "${registry}.lock")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "COMLITE_REGISTRY=${registry}"
                          "${folder}/comlite-regsvr" "${folder}/libCullaro.so"
                  RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The engine could not be registered in ${registry}")
  endif()
  if(NOT "$ENV{DESTDIR}" STREQUAL "")
    file(READ "${registry}" text)
    string(REPLACE "$ENV{DESTDIR}${prefix}/" "${prefix}/" text "${text}")
    file(WRITE "${registry}" "${text}")
  endif()
  file(REMOVE "${registry}.lock")
endif()
