# What makes an exe one we ship: Windows 7 (6.1) as the oldest system it loads on, and in a
# release its debug information moved into <exe>.debug beside it, the exe stripped and pointing
# at that file, so that a crash address from a user can still be read (gdb finds the file by
# the link). Tests run the stripped exe: it is the only one there is.
function(ocutwin_ship target)
  if(NOT WIN32 OR MSVC)
    return()
  endif()
  get_target_property(gui ${target} WIN32_EXECUTABLE)
  if(gui)
    target_link_options(${target} PRIVATE -Wl,--subsystem,windows:6.1)
  else()
    target_link_options(${target} PRIVATE -Wl,--subsystem,console:6.1)
  endif()
  target_link_options(${target} PRIVATE -Wl,--major-os-version,6 -Wl,--minor-os-version,1)
  # No link time in the header, so that one commit gives one exe. Terminal-server aware: on a
  # Remote Desktop server Windows then gives it none of the shims for old programs (a private
  # copy of the Windows folder and its .ini files per user).
  target_link_options(${target} PRIVATE -Wl,--no-insert-timestamp -Wl,--tsaware)

  if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    return()
  endif()
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "objcopy not found: set CMAKE_OBJCOPY in the toolchain file")
  endif()
  set(name $<TARGET_FILE_NAME:${target}>)
  # objcopy writes the time of day into the header it rewrites unless SOURCE_DATE_EPOCH says
  # otherwise: 0, no time, as the linker leaves it.
  set(objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_OBJCOPY})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${objcopy} --only-keep-debug ${name} ${name}.debug
    COMMAND ${objcopy} --strip-all --add-gnu-debuglink=${name}.debug ${name}
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    VERBATIM)
endfunction()
