# Test discovery runs each test program under Wine while building. The first
# run makes the build's Wine prefix, which takes seconds, and a loaded machine
# starts Wine slowly: every discovery gets two minutes instead of five seconds.
function(gtest_discover_tests target)
  set(suffix "")
  if(WINDOWS_ARCHITECTURE STREQUAL i686)
    set(suffix TEST_SUFFIX .i686)
  endif()
  _gtest_discover_tests(${target} ${ARGN} ${suffix} DISCOVERY_TIMEOUT 120)
endfunction()
