# Cross-building the Windows programs for the architecture that
# mingw-w64-<architecture>.cmake names: clang and lld against mingw-w64's
# headers and libraries and the C++ library of its gcc (the POSIX threads
# flavour, which the C++ library's threads and GoogleTest need). lld writes a
# PDB for each program, the line information Windows' own DbgHelp reads.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${MINGW_TRIPLET})
set(CMAKE_CXX_COMPILER_TARGET ${MINGW_TRIPLET})
# Archives indexed for COFF objects.
find_program(CMAKE_AR NAMES llvm-ar llvm-ar-14 REQUIRED)
find_program(CMAKE_RANLIB NAMES llvm-ranlib llvm-ranlib-14 REQUIRED)
find_program(CMAKE_OBJCOPY NAMES llvm-objcopy llvm-objcopy-14 REQUIRED)

# clang finds gcc's libraries in <sysroot>/lib/gcc/<triplet>/<version>, a
# folder named by the version alone, where Debian's is "<version>-posix": a
# sysroot of two links puts both where clang looks. It lies outside the
# sources, so the line information never takes the system's headers for the
# program's own (paths inside the sources are recorded relative to them).
if(NOT MINGW_SYSROOT)
  if(DEFINED ENV{CONSOLE_PROGRAMS_CACHE})
    set(cache $ENV{CONSOLE_PROGRAMS_CACHE})
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(cache $ENV{XDG_CACHE_HOME}/console-programs)
  else()
    set(cache $ENV{HOME}/.cache/console-programs)
  endif()
  file(GLOB gcc_folders /usr/lib/gcc/${MINGW_TRIPLET}/*-posix)
  if(NOT gcc_folders)
    message(FATAL_ERROR "No /usr/lib/gcc/${MINGW_TRIPLET}/*-posix: run scripts/install-deps windows")
  endif()
  list(GET gcc_folders 0 gcc_folder)
  get_filename_component(gcc_version ${gcc_folder} NAME)
  string(REPLACE "-posix" "" gcc_version ${gcc_version})
  set(MINGW_SYSROOT ${cache}/mingw-sysroot-${MINGW_TRIPLET})
  file(MAKE_DIRECTORY ${MINGW_SYSROOT}/lib/gcc/${MINGW_TRIPLET})
  file(CREATE_LINK ${gcc_folder} ${MINGW_SYSROOT}/lib/gcc/${MINGW_TRIPLET}/${gcc_version} SYMBOLIC)
  file(CREATE_LINK /usr/${MINGW_TRIPLET} ${MINGW_SYSROOT}/${MINGW_TRIPLET} SYMBOLIC)
endif()
set(CMAKE_SYSROOT ${MINGW_SYSROOT})
# The checks CMake compiles use the same sysroot.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MINGW_SYSROOT)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# mingw's C++ library keeps thread-local variables the emulated way.
set(CMAKE_C_FLAGS_INIT "-pthread -femulated-tls")
set(CMAKE_CXX_FLAGS_INIT "-pthread -femulated-tls")
# Linked statically: a Wine prefix holds no libstdc++-6.dll or
# libwinpthread-1.dll, and a program that is one file needs none. Each
# program's PDB is written beside it, and the program names it by its file
# name alone, so the pair can be copied anywhere. The header asks for
# Windows 8 (6.2), what the newest of the system calls the programs make
# needs (tests/windows/kernel32_versions.txt): an older Windows refuses to
# start them instead of failing in its loader.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-fuse-ld=lld -static -pthread -Wl,--pdb= -Wl,--Xlink=-pdbaltpath:%_PDB% -Wl,--subsystem,console:6.2")
