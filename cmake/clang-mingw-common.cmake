# Clang for a MinGW target, on the sysroot and C++ runtime of Debian's mingw-w64 GCC (posix
# thread model). Clang 14 does not find that GCC's libstdc++ by itself (its folder is named
# "12-posix", not a version), so the folders are named here. The including file sets triple.
# Needs Debian's clang and lld.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_OBJCOPY ${triple}-objcopy)

file(GLOB gcc_dirs LIST_DIRECTORIES true /usr/lib/gcc/${triple}/*-posix)
if(NOT gcc_dirs)
  message(FATAL_ERROR "no /usr/lib/gcc/${triple}/*-posix: install the posix mingw-w64 g++ for ${triple}")
endif()
list(GET gcc_dirs -1 gcc_dir)
set(cxx_headers ${gcc_dir}/include/c++)
set(CMAKE_CXX_FLAGS_INIT
  "-isystem ${cxx_headers} -isystem ${cxx_headers}/${triple} -isystem ${cxx_headers}/backward")
# GCC's own crtbegin.o and crtend.o (found first through -B): they register the DWARF unwind
# tables of 32-bit code with libgcc's unwinder. The mingw-w64 CRT's are empty stand-ins, and with
# them every exception ends the program. LLVM's linker then links the result.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-B${gcc_dir} -L${gcc_dir} -fuse-ld=lld")

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Every test program runs in a private display and prefix of its own, as in the GCC trees.
if(triple MATCHES "^x86_64")
  set(CMAKE_CROSSCOMPILING_EMULATOR bash ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-test.sh win64)
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR bash ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-test.sh win32)
endif()
