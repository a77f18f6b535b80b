# cmake -DCPACK=... -DCONFIG=.../CPackConfig.cmake -DFOLDER=... -P make_package.cmake
# Makes the Debian package into FOLDER afresh, so that no package of an earlier run is
# looked at in its place.
file(REMOVE_RECURSE "${FOLDER}")
execute_process(COMMAND "${CPACK}" --config "${CONFIG}" -B "${FOLDER}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${status}")
endif()
