# Cross-building the Windows programs with mingw-w64 (POSIX threads flavour,
# which the C++ standard library's threads and GoogleTest need), for the
# architecture that mingw-w64-<architecture>.cmake names.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Linked statically: a Wine prefix holds no libstdc++-6.dll or
# libwinpthread-1.dll, and a program that is one file needs none.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
