# Flags by compiler. GCC and Clang (also when cross-building for MinGW) share the GNU driver's
# flags; MSVC and clang-cl get their own.
if(CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC" OR MSVC)
  add_compile_options(/W4 /utf-8)
  return()
endif()

add_compile_options(-Wall -Wextra)
option(OCUTWIN_WERROR "Treat compiler warnings as errors (the clang trees of the test command)" OFF)
if(OCUTWIN_WERROR)
  add_compile_options(-Werror)
endif()

# A release drops what nothing calls; its debug information is split off after the link
# (cmake/ship.cmake), so -g costs the shipped exe nothing.
add_compile_options("$<$<CONFIG:Release>:-ffunction-sections;-fdata-sections;-g>")
add_link_options("$<$<CONFIG:Release>:-Wl,--gc-sections>")

if(WIN32 AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # -O2, not CMake's -O3: the smaller exe, and the code the Windows-path figures were measured on.
  foreach(lang C CXX)
    string(REPLACE "-O3" "-O2" CMAKE_${lang}_FLAGS_RELEASE "${CMAKE_${lang}_FLAGS_RELEASE}")
  endforeach()
  add_link_options(-static -static-libgcc -static-libstdc++)
  # The same source gives the same bytes wherever the tree and the build lie: the paths in the
  # debug information and in __FILE__ are relative. The build folder comes second, so that it
  # wins for what lies inside the source folder (build/ does).
  add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # The posix thread model's runtime (winpthreads) must come inside the driver's group of
    # runtime libraries: -pthread puts it there.
    add_link_options(-pthread)
  endif()
endif()

if((OCUTWIN_SANITIZE OR OCUTWIN_FUZZ) AND NOT WIN32)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
if(OCUTWIN_FUZZ AND NOT WIN32)
  # Coverage for libFuzzer in every library the fuzzers link; only the fuzzers link its main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The entry is wWinMain: MinGW's driver needs -municode for it, MSVC's linker finds it itself.
function(ocutwin_wide_entry target)
  if(NOT MSVC)
    target_link_options(${target} PRIVATE -municode)
  endif()
endfunction()
