# Tests of the pages' local-storage store (the SQLite key/value layer and the
# handling of its file). Included from the top level after
# add_subdirectory(src/platform/gtk/webext).
find_package(GTest REQUIRED)
include(GoogleTest)

add_executable(qs_local_storage_tests ${CMAKE_CURRENT_LIST_DIR}/local_storage_test.cpp)
target_link_libraries(qs_local_storage_tests PRIVATE qs_local_storage nlohmann_json::nlohmann_json GTest::gtest GTest::gtest_main)
gtest_discover_tests(qs_local_storage_tests)

# The write cost of the store's file layout, before and now, in one run.
add_executable(qs_local_store_bench ${CMAKE_CURRENT_LIST_DIR}/../../bench/local_store_bench.cpp)
target_link_libraries(qs_local_store_bench PRIVATE qs_local_storage)
target_include_directories(qs_local_store_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR})
