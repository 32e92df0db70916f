# Where the program's services live. The defaults are in build_settings.json,
# which the web build reads too, so the page's requests and the policy's
# connect-src always name the same origins. A variable of the same name in the
# environment overrides a default for this configure run in both builds: tests
# point the AI providers at stand-in servers on 127.0.0.1 that way. (-D on the
# command line sets the native side only; use the environment for both.)
set(_qs_settings_file "${CMAKE_CURRENT_LIST_DIR}/build_settings.json")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_qs_settings_file}")
file(READ "${_qs_settings_file}" _qs_settings)
string(JSON _qs_count LENGTH "${_qs_settings}")
math(EXPR _qs_last "${_qs_count} - 1")
foreach(_qs_index RANGE ${_qs_last})
  string(JSON _qs_name MEMBER "${_qs_settings}" ${_qs_index})
  string(JSON _qs_default GET "${_qs_settings}" ${_qs_name})
  if(DEFINED ENV{${_qs_name}})
    # A plain variable shadows the cache for this run only: the next run
    # without it is back on the cached default.
    set(${_qs_name} "$ENV{${_qs_name}}")
  else()
    set(${_qs_name} "${_qs_default}" CACHE STRING "Build setting, default in src/config/build_settings.json")
  endif()
endforeach()
