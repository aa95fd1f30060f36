# What the exes' version resources take from the build: the project's version (version.h, made
# when CMake runs) and the commit of the checkout (commit.h, made at every build, rewritten
# only when it changes), and the one VERSIONINFO block both resource scripts include.
set(version_dir ${CMAKE_BINARY_DIR}/version)
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${version_dir}/version.h @ONLY)
add_custom_target(ocutwin_commit
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${version_dir}/commit.h
          -P ${CMAKE_CURRENT_LIST_DIR}/write-commit.cmake
  BYPRODUCTS ${version_dir}/commit.h
  VERBATIM)
add_library(ocutwin_version INTERFACE)
target_include_directories(ocutwin_version INTERFACE ${version_dir} ${CMAKE_CURRENT_LIST_DIR})
add_dependencies(ocutwin_version ocutwin_commit)
# What a resource script that includes version_info.rc is built again for.
set(OCUTWIN_VERSION_RESOURCE_DEPENDS
  ${version_dir}/version.h ${version_dir}/commit.h ${CMAKE_CURRENT_LIST_DIR}/version_info.rc)
