# The platform layer's tests, plain C++ and GoogleTest: in sondrel_tests natively, and on their own
# in the Windows cross build, so both sides prove the same behaviour.
add_executable(sondrel_waiting_program ${CMAKE_CURRENT_LIST_DIR}/support/waiting_program.cpp)

# Adds the platform tests to a test program.
function(sondrel_add_platform_tests target)
  target_sources(${target} PRIVATE
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/test_file_lock.cpp
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/test_file_stamp.cpp
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/test_file_replace.cpp
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/test_open_file.cpp
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/test_process_watch.cpp
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/test_temp_folder.cpp
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/test_terminal.cpp
  )
  # The registry's associations; the freedesktop ones are read with Qt, tested with it.
  if(WIN32)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/test_associated_program.cpp)
  endif()
  add_dependencies(${target} sondrel_waiting_program)
endfunction()
