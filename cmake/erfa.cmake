# ERFA, the free edition of the IAU's SOFA routines (Debian: liberfa-dev): the
# observer's sky (src/sky) takes its apparent places, the Earth's rotation
# and the Moon from it, and the authority checks of tests/authorities compare
# the program's astronomy with it.  The target mpeph_erfa carries it.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND AND NOT TARGET PkgConfig::ERFA)
  pkg_check_modules(ERFA QUIET IMPORTED_TARGET erfa)
endif()
add_library(mpeph_erfa INTERFACE)
if(TARGET PkgConfig::ERFA)
  target_link_libraries(mpeph_erfa INTERFACE PkgConfig::ERFA)
  set(MPEPH_ERFA_VERSION "${ERFA_VERSION}")
else()
  find_path(ERFA_INCLUDE_DIR erfa.h)
  find_library(ERFA_LIBRARY erfa)
  if(NOT ERFA_INCLUDE_DIR OR NOT ERFA_LIBRARY)
    message(FATAL_ERROR
      "ERFA not found: the observer's sky of mpeph and the authority checks need it.\n"
      "Install it (Debian: apt-get install liberfa-dev; .ci/run does this).")
  endif()
  target_include_directories(mpeph_erfa INTERFACE ${ERFA_INCLUDE_DIR})
  target_link_libraries(mpeph_erfa INTERFACE ${ERFA_LIBRARY} m)
  set(MPEPH_ERFA_VERSION "unknown")
endif()
message(STATUS "ERFA ${MPEPH_ERFA_VERSION}")
