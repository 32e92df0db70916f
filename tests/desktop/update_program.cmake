# The program the desktop update test installs: the same program, linked
# against the stand-in update source the test names (a server on 127.0.0.1
# and the key it signs with made at test time). Only its update source and
# its two program files are compiled for it; everything else is the build's
# own. Not part of the default build, and absent until the test names a key.
set(QS_UPDATE_STANDIN_ENDPOINT "" CACHE STRING "Update endpoint of the desktop update test's program")
set(QS_UPDATE_STANDIN_PUBKEY "" CACHE STRING "Update key of the desktop update test's program")

function(qs_add_update_standin_program)
  set(QS_UPDATE_ENDPOINT_RESOLVED "${QS_UPDATE_STANDIN_ENDPOINT}")
  set(QS_UPDATE_PUBKEY "${QS_UPDATE_STANDIN_PUBKEY}")
  set(source ${CMAKE_BINARY_DIR}/generated/update-standin/update_source.cpp)
  configure_file(${CMAKE_SOURCE_DIR}/src/config/update_source.cpp.in ${source} @ONLY)
  # Its own definitions come first, so the library's default update source is never linked in.
  add_executable(quillstead_update_standin EXCLUDE_FROM_ALL src/shell/main.cpp src/shell/run.cpp ${source})
  target_link_libraries(quillstead_update_standin PRIVATE qs_commands qs_assets qs_shell_core qs_platform_gtk)
endfunction()

if(QS_UPDATE_STANDIN_ENDPOINT AND QS_UPDATE_STANDIN_PUBKEY)
  qs_add_update_standin_program()
endif()
