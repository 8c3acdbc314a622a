# Run by `cmake --install`: the links in bin/, the desktop entry with the installed program's path, and the class
# registry beside the installed program (the engine registered by the installed registration tool; a staging
# DESTDIR is taken out of the paths it writes).
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(root "$ENV{DESTDIR}${prefix}")
set(folder "${root}/${TWINLEX_INSTALL_DIR}")

file(MAKE_DIRECTORY "${root}/bin")
foreach(pair "twinlex;Twinlex" "plainoru;plainoru" "tandal;tandal")
  list(GET pair 0 link)
  list(GET pair 1 program)
  file(REMOVE "${root}/bin/${link}")
  file(CREATE_LINK "../${TWINLEX_INSTALL_DIR}/${program}" "${root}/bin/${link}" SYMBOLIC)
  message(STATUS "Installing: ${root}/bin/${link} -> ../${TWINLEX_INSTALL_DIR}/${program}")
endforeach()

set(TWINLEX_EXEC "${prefix}/bin/twinlex")
configure_file("${TWINLEX_SHARE_SOURCE}/twinlex.desktop.in" "${root}/share/applications/twinlex.desktop" @ONLY)
message(STATUS "Installing: ${root}/share/applications/twinlex.desktop")

if(TWINLEX_WITH_ENGINE)
  set(registry "${folder}/classes.ini")
  file(REMOVE "${registry}")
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
  message(STATUS "Installing: ${registry}")
endif()
