# The Windows side of the platform layer as a test program of its own, run under Wine by
# the Linux build's windows tests (tests/windows). GoogleTest from Debian's sources.
set(QUILLMOOR_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources, built for Windows")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory("${QUILLMOOR_GTEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)

# Built by scripts/test --windows, not for the zip.
add_executable(platform_windows_test EXCLUDE_FROM_ALL "${CMAKE_SOURCE_DIR}/tests/windows/platform_windows_test.cpp")
target_compile_options(platform_windows_test PRIVATE ${QUILLMOOR_WARNINGS})
target_link_libraries(platform_windows_test PRIVATE quillmoor_platform gtest_main)
target_link_options(platform_windows_test PRIVATE -static)
set_target_properties(platform_windows_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
