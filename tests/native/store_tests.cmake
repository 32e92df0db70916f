# Tests and benchmark of the native store. Included from the top level after
# add_subdirectory(src/store); paths are relative to this file so it works
# from any top level.
find_package(GTest REQUIRED)
include(GoogleTest)

set(QS_STORE_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})
get_filename_component(QS_STORE_ROOT ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)

add_executable(qs_store_tests
    ${QS_STORE_TEST_DIR}/store_json_text_test.cpp
    ${QS_STORE_TEST_DIR}/store_records_test.cpp
    ${QS_STORE_TEST_DIR}/store_database_test.cpp
    ${QS_STORE_TEST_DIR}/commands_bodies_test.cpp
    ${QS_STORE_TEST_DIR}/secure_values_test.cpp
)
find_package(SQLite3 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(QS_TEST_LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
target_link_libraries(qs_store_tests PRIVATE
    qs_command_bodies qs_store SQLite::SQLite3 PkgConfig::QS_TEST_LIBSECRET GTest::gtest GTest::gtest_main)
target_include_directories(qs_store_tests PRIVATE ${QS_STORE_TEST_DIR})
gtest_discover_tests(qs_store_tests)

add_executable(qs_store_bench ${QS_STORE_ROOT}/bench/store_bench.cpp)
target_link_libraries(qs_store_bench PRIVATE qs_command_bodies qs_store)
