# What the Windows build needs before any target is made: GoogleTest compiled
# from Debian's own sources with the same compiler, and Wine to run what is
# built (tests, and the test discovery that lists them).

set(INSTALL_GTEST OFF CACHE BOOL "GoogleTest is built for the tests only" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "The tests use GoogleTest alone" FORCE)
set(GOOGLETEST_SOURCES /usr/src/googletest CACHE PATH "Debian's googletest sources")
add_subdirectory(${GOOGLETEST_SOURCES} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# Every program started by CTest or by test discovery runs under Wine, in a
# prefix of this build's own.
set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(WINE_RUN ${CMAKE_SOURCE_DIR}/scripts/wine-run)
set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_RUN} ${WINE_PREFIX})

# The folder every unit is recorded as compiled in (see the main CMakeLists).
set(RECORDED_BUILD_FOLDER /build)

# Wine's symbol reader takes mingw's DWARF at version 4 only. Of several
# line entries at one address it takes the first, where the line table means
# the last: without statement frontiers gcc writes one entry per address, so
# a call is named by its own line, not by the line of the case label before.
add_compile_options(-gdwarf-4 -gno-statement-frontiers)

# Every test of this build carries the label "windows".
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY LABELS windows)
