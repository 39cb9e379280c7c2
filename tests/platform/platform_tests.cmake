# The platform layer's tests, plain C++ and GoogleTest: in sondrel_tests natively, and on their own
# in the Windows cross build, so both sides prove the same behaviour.
set(SONDREL_PLATFORM_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_file_lock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_file_replace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_temp_folder.cpp
)
