# What dh_strip does to a program before it is packaged: its debug
# information moves, compressed, into the file its build ID names under
# lib/debug/.build-id/, where the back-trace looks for it; the program keeps
# no symbols, no compiler notes, and a link to that file.
#   cmake -DPROGRAMS=a|b -DOUT=DIR -DOBJCOPY=... -DSTRIP=... -DREADELF=... -P split_debug.cmake
# writes DIR/bin/<program> and DIR/debug/.build-id/xx/yyyy.debug, and nothing
# else: what an earlier run left there goes first.
string(REPLACE "|" ";" PROGRAMS "${PROGRAMS}")
file(REMOVE_RECURSE ${OUT}/bin ${OUT}/debug)
file(MAKE_DIRECTORY ${OUT}/bin)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}: ${errors}")
  endif()
endfunction()

foreach(program ${PROGRAMS})
  execute_process(COMMAND ${READELF} -n ${program} OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
  if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
    message(FATAL_ERROR "${program} has no build ID")
  endif()
  set(debug_dir ${OUT}/debug/.build-id/${CMAKE_MATCH_1})
  set(debug_file ${debug_dir}/${CMAKE_MATCH_2}.debug)
  get_filename_component(name ${program} NAME)
  set(stripped ${OUT}/bin/${name})
  file(MAKE_DIRECTORY ${debug_dir})
  run(${OBJCOPY} --only-keep-debug --compress-debug-sections ${program} ${debug_file})
  file(CHMOD ${debug_file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  run(${STRIP} --remove-section=.comment --remove-section=.note -o ${stripped} ${program})
  run(${OBJCOPY} --add-gnu-debuglink=${debug_file} ${stripped})
endforeach()
