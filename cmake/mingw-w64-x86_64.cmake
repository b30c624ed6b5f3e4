# The 64-bit Windows build (dicebox, and the run-time and every module with
# their tests); it builds the 32-bit one beside it (cmake/windows_build.cmake).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
