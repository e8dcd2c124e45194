# Adds the sources of one folder, and of the extra patterns given, to the core library. Files
# ending in _win.cpp and everything in a win32/ folder are built on Windows only, files ending in
# _posix.cpp everywhere else.
function(vantrel_add_folder_sources)
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${ARGN})
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "(_win\\.cpp|/win32/[^/]*)$")
  endif()
  target_sources(vantrel_core PRIVATE ${sources})
endfunction()
