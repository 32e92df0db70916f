# Native tests of the platform layer, the dispatcher and the shell, on the
# headless backend.
find_package(GTest REQUIRED)
include(GoogleTest)

add_executable(qs_shell_tests
  ${CMAKE_CURRENT_LIST_DIR}/dispatcher_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bridge_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_service_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/logging_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reload_guard_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assets_test.cpp)
target_include_directories(qs_shell_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(qs_shell_tests PRIVATE qs_commands qs_shell_core qs_platform_headless PkgConfig::BROTLI GTest::gtest GTest::gtest_main)
gtest_discover_tests(qs_shell_tests)
