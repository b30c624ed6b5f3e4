# The 32-bit Windows build (compshow, moneyshow, signshow, and the run-time and
# every module with their tests), made by the 64-bit build as a part of it.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
