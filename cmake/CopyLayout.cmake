# Copies the data sources into the run layout:
#   cmake -DSOURCE=<data dir> -DDESTINATION=<run dir> -P CopyLayout.cmake
# Every folder is created; README.md files, the CMakeLists.txt of data/ itself and the top-level
# chipdata/ folder (the sources of tables the build compiles) stay behind; a file is copied only
# when it is missing or its source is newer; Quor/quordata/quor.ini is copied only when missing,
# because the designer rewrites it at exit and those settings must survive a rebuild.

if(NOT DEFINED SOURCE OR NOT DEFINED DESTINATION)
  message(FATAL_ERROR "CopyLayout.cmake needs -DSOURCE=... and -DDESTINATION=...")
endif()
if(NOT IS_DIRECTORY "${SOURCE}")
  message(FATAL_ERROR "CopyLayout.cmake: no source folder ${SOURCE}")
endif()

file(MAKE_DIRECTORY "${DESTINATION}")
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(rel IN LISTS entries)
  if(rel STREQUAL "chipdata" OR rel MATCHES "^chipdata/")
    continue()
  endif()
  set(src "${SOURCE}/${rel}")
  set(dst "${DESTINATION}/${rel}")
  if(IS_DIRECTORY "${src}")
    file(MAKE_DIRECTORY "${dst}")
    continue()
  endif()
  get_filename_component(base "${rel}" NAME)
  if(base STREQUAL "README.md" OR rel STREQUAL "CMakeLists.txt")
    continue()
  endif()
  if(rel STREQUAL "Quor/quordata/quor.ini")
    if(NOT EXISTS "${dst}")
      file(COPY_FILE "${src}" "${dst}")
    endif()
    continue()
  endif()
  if(NOT EXISTS "${dst}" OR "${src}" IS_NEWER_THAN "${dst}")
    get_filename_component(dir "${dst}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY_FILE "${src}" "${dst}")
  endif()
endforeach()
