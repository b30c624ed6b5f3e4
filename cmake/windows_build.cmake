# What the Windows build needs before any target is made: GoogleTest compiled
# from Debian's own sources with the same compiler, and Wine to run what is
# built (tests, and the test discovery that lists them).

set(INSTALL_GTEST OFF CACHE BOOL "GoogleTest is built for the tests only" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "The tests use GoogleTest alone" FORCE)
set(GOOGLETEST_SOURCES /usr/src/googletest CACHE PATH "Debian's googletest sources")
add_subdirectory(${GOOGLETEST_SOURCES} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# Every program started by CTest or by test discovery runs under Wine, in a
# prefix of this build's own (the 32-bit build uses the 64-bit one's).
set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix CACHE PATH "The build's Wine prefix")
set(WINE_RUN ${CMAKE_SOURCE_DIR}/scripts/wine-run)
set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_RUN} ${WINE_PREFIX})

# The folder every unit is recorded as compiled in (see the main CMakeLists).
set(RECORDED_BUILD_FOLDER /build)

# Line information as CodeView, which lld gathers into the PDB. Line tables
# and routine names are what reports read; full debug information with
# emulated thread-local variables links no thread_local at all (clang 14 to
# 16).
set(DEBUG_INFO_OPTIONS -gline-tables-only -gcodeview)

# The architecture each program ships in: compshow, moneyshow and signshow
# are 32-bit programs, dicebox a 64-bit one. The 64-bit build is the one a
# user configures; it makes the 32-bit build in its folder i686/ as a part of
# itself, and both put their programs into its bin/. Each builds the
# run-time and every module with their tests, so every unit test runs in
# both architectures; each program's own tests run it in its architecture.
set(WINDOWS_32_BIT_PROGRAMS compshow moneyshow signshow)
set(WINDOWS_64_BIT_PROGRAMS dicebox)
set(WINDOWS_PROGRAMS_DIR ${CMAKE_BINARY_DIR}/bin CACHE PATH "Where the Windows programs are put")
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(WINDOWS_ARCHITECTURE x86_64)
  set(WINDOWS_PROGRAMS_BUILT_HERE ${WINDOWS_64_BIT_PROGRAMS})
else()
  set(WINDOWS_ARCHITECTURE i686)
  set(WINDOWS_PROGRAMS_BUILT_HERE ${WINDOWS_32_BIT_PROGRAMS})
endif()

if(WINDOWS_ARCHITECTURE STREQUAL x86_64)
  include(ExternalProject)
  set(WINDOWS_32_BIT_BUILD ${CMAKE_BINARY_DIR}/i686)
  ExternalProject_Add(windows_32_bit_build
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${WINDOWS_32_BIT_BUILD}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64-i686.cmake
      -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
      -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
      -DBUILD_BENCHMARKS=OFF
      -DWARNINGS_AS_ERRORS=${WARNINGS_AS_ERRORS}
      -DWINDOWS_PROGRAMS_DIR=${WINDOWS_PROGRAMS_DIR}
      -DWINE_PREFIX=${WINE_PREFIX}
    INSTALL_COMMAND ""
    # Its own build decides what is out of date.
    BUILD_ALWAYS ON)
  # Its tests are this build's tests too.
  file(WRITE ${CMAKE_BINARY_DIR}/windows_32_bit_tests.cmake "subdirs(\"${WINDOWS_32_BIT_BUILD}\")\n")
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
               ${CMAKE_BINARY_DIR}/windows_32_bit_tests.cmake)
endif()

# Every test of this build carries the label "windows" and its
# architecture's; the 32-bit build's unit tests end in ".i686", so the two
# builds' tests never share a name.
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY LABELS windows ${WINDOWS_ARCHITECTURE})
