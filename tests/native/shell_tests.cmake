# Native tests of the platform layer, the dispatcher and the shell, on the
# headless backend.
find_package(GTest REQUIRED)
include(GoogleTest)

add_executable(qs_shell_tests
  ${CMAKE_CURRENT_LIST_DIR}/dispatcher_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bridge_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_service_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_dialog_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_service_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notification_service_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/logging_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reload_guard_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_state_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_dir_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/painting_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assets_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/update_service_test.cpp)
target_include_directories(qs_shell_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
# The stand-in `ollama` the program service tests put first on PATH.
target_compile_definitions(qs_shell_tests PRIVATE QS_STANDIN_DIR="${CMAKE_SOURCE_DIR}/web/tests/stand-ins")
target_compile_definitions(qs_shell_tests PRIVATE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(qs_shell_tests PRIVATE qs_commands qs_shell_core qs_platform_headless qs_painting PkgConfig::BROTLI PkgConfig::GIO GTest::gtest GTest::gtest_main)
gtest_discover_tests(qs_shell_tests)

# The update service, against keys and a stand-in server made by the tests.
add_executable(qs_update_tests ${CMAKE_CURRENT_LIST_DIR}/update_test.cpp)
target_include_directories(qs_update_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(qs_update_tests PRIVATE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(qs_update_tests PRIVATE qs_update nlohmann_json::nlohmann_json Threads::Threads GTest::gtest GTest::gtest_main)
gtest_discover_tests(qs_update_tests)

# Signs update packages for the desktop test with a key it makes itself.
add_executable(qs_update_sign ${CMAKE_CURRENT_LIST_DIR}/update_sign_tool.cpp)
target_include_directories(qs_update_sign PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(qs_update_sign PRIVATE PkgConfig::SODIUM)
