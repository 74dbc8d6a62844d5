# Read by cpack (through CPACK_PROJECT_CONFIG_FILE): adds to the Debian package's Depends the
# packages of the shared libraries that VORTLE_SHLIBDEPS_BINARIES link, as dpkg-shlibdeps names
# them, with their minimum versions.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
find_program(VORTLE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT VORTLE_DPKG_SHLIBDEPS)
  message(FATAL_ERROR "dpkg-shlibdeps (package dpkg-dev) is needed to build the Debian package")
endif()
# dpkg-shlibdeps wants a source package's debian/control, even an empty one. It gets a folder in
# the build tree: when cpack reads this file, none of its own folders is named yet
# (CPACK_TOPLEVEL_DIRECTORY is empty), and a path built on one would point at the file system's root.
set(workdir "${VORTLE_SHLIBDEPS_DIR}")
if(NOT IS_ABSOLUTE "${workdir}")
  message(FATAL_ERROR "VORTLE_SHLIBDEPS_DIR must name a folder in the build tree")
endif()
file(MAKE_DIRECTORY "${workdir}/debian")
file(TOUCH "${workdir}/debian/control")
execute_process(
  COMMAND ${VORTLE_DPKG_SHLIBDEPS} -O ${VORTLE_SHLIBDEPS_BINARIES}
  WORKING_DIRECTORY "${workdir}"
  OUTPUT_VARIABLE shlibdeps
  ERROR_VARIABLE shlibdeps_errors
  RESULT_VARIABLE shlibdeps_result)
if(NOT shlibdeps_result EQUAL 0 OR NOT shlibdeps MATCHES "shlibs:Depends=([^\n]+)")
  message(FATAL_ERROR "dpkg-shlibdeps failed: ${shlibdeps_errors}")
endif()
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${CMAKE_MATCH_1}")
file(REMOVE_RECURSE "${workdir}")
