# The libraries the Windows build takes from source, for Debian has no Windows build of
# them: SFML 2.6.2 (with its prebuilt MinGW libraries of FreeType, FLAC, Ogg, Vorbis and
# OpenAL), GLEW's generated sources and libspng. Each comes from its upstream release
# download, or, without internet, from the copies in QUILLMOOR_THIRD_PARTY_DIR, which are
# unpacked into the build tree; FETCHCONTENT_SOURCE_DIR_<NAME> given on the command line
# wins over both. Nothing of them lies in the repository.
# GLEW and libspng are C; the program's description is a resource script.
enable_language(C)
enable_language(RC)
include(FetchContent)

set(QUILLMOOR_THIRD_PARTY_DIR "${CMAKE_SOURCE_DIR}/../shared/third_party"
  CACHE PATH "Folder holding SFML-2.6.2-mingw.tar.gz, glew-2.3.4.tar.gz and libspng-0.7.4.tar.gz")

# Points FetchContent at an unpacked copy of archive when the third-party folder holds it
# and no source folder was given. The copy is checked against its own hash first: a
# damaged or different archive stops the configuration.
function(quillmoor_local_copy name archive sha256 folder)
  string(TOUPPER ${name} upper)
  if(FETCHCONTENT_SOURCE_DIR_${upper})
    return()
  endif()
  set(file "${QUILLMOOR_THIRD_PARTY_DIR}/${archive}")
  if(NOT EXISTS "${file}")
    message(STATUS "${archive} not in ${QUILLMOOR_THIRD_PARTY_DIR}: ${name} will be downloaded")
    return()
  endif()
  file(SHA256 "${file}" actual)
  if(NOT actual STREQUAL sha256)
    message(FATAL_ERROR "${file} is not the expected archive (SHA-256 ${actual}, expected ${sha256})")
  endif()
  set(unpacked "${CMAKE_BINARY_DIR}/third_party")
  set(stamp "${unpacked}/${folder}.${sha256}")
  if(NOT EXISTS "${stamp}")
    file(REMOVE_RECURSE "${unpacked}/${folder}")
    file(ARCHIVE_EXTRACT INPUT "${file}" DESTINATION "${unpacked}")
    file(TOUCH "${stamp}")
  endif()
  set(FETCHCONTENT_SOURCE_DIR_${upper} "${unpacked}/${folder}" PARENT_SCOPE)
endfunction()

# The files the build compiles, checked by their own hashes whichever way they came: the
# copies are upstream's files unchanged, so a download must give the same bytes.
function(quillmoor_check_files folder)
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs relative sha256)
    file(SHA256 "${folder}/${relative}" actual)
    if(NOT actual STREQUAL sha256)
      message(FATAL_ERROR "${folder}/${relative} differs from the release it should come from")
    endif()
  endwhile()
endfunction()

quillmoor_local_copy(sfml SFML-2.6.2-mingw.tar.gz
  8070d5c52ca1adf8ca2d5b41363c85a020d204587c6d1de11d3623f196705a8c SFML-2.6.2)
quillmoor_local_copy(glew glew-2.3.4.tar.gz
  8662ab89a25626151356656970de4a6fbf9a127ec243af3e88307b38bd6bb9f9 glew-2.3.4)
quillmoor_local_copy(spng libspng-0.7.4.tar.gz
  f8259805b7abeaeb7fb249fc0a908f03bd06e9e97e1218ea7f6450f5defced8a libspng-0.7.4)

# The release downloads. GLEW publishes no hash of its archive; the files taken from it
# are checked below instead.
FetchContent_Declare(sfml
  URL https://www.sfml-dev.org/files/SFML-2.6.2-sources.zip
  URL_HASH SHA256=19d6dbd9c901c74441d9888c13cb1399f614fe8993d59062a72cfbceb00fed04
  DOWNLOAD_EXTRACT_TIMESTAMP TRUE)
FetchContent_Declare(glew
  URL https://github.com/nigels-com/glew/releases/download/glew-2.3.4/glew-2.3.4.tgz
  DOWNLOAD_EXTRACT_TIMESTAMP TRUE)
FetchContent_Declare(spng
  URL https://github.com/randy408/libspng/archive/refs/tags/v0.7.4.tar.gz
  URL_HASH SHA256=47ec02be6c0a6323044600a9221b049f63e1953faf816903e7383d4dc4234487
  DOWNLOAD_EXTRACT_TIMESTAMP TRUE)

# SFML statically, with the C and C++ runtimes inside the program; no network module.
set(BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
set(SFML_USE_STATIC_STD_LIBS ON CACHE BOOL "" FORCE)
set(SFML_BUILD_EXAMPLES OFF CACHE BOOL "" FORCE)
set(SFML_BUILD_DOC OFF CACHE BOOL "" FORCE)
set(SFML_BUILD_NETWORK OFF CACHE BOOL "" FORCE)
set(SFML_INSTALL_PKGCONFIG_FILES OFF CACHE BOOL "" FORCE)
FetchContent_GetProperties(sfml)
if(NOT sfml_POPULATED)
  FetchContent_Populate(sfml)
endif()
set(sfml_source "${sfml_SOURCE_DIR}")
# SFML finds its prebuilt libraries (OpenAL among them) under its own folder.
list(APPEND CMAKE_FIND_ROOT_PATH "${sfml_source}")
add_subdirectory("${sfml_source}" "${sfml_BINARY_DIR}")
set(QUILLMOOR_SFML_SOURCE_DIR "${sfml_source}" CACHE INTERNAL "")
# SFML's own code is not ours to warn about.
foreach(target sfml-system sfml-window sfml-graphics sfml-audio sfml-main)
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
    target_compile_options(${target} PRIVATE -w)
  endif()
endforeach()

# OpenAL Soft: the import library SFML ships, and its DLL, which goes beside the game.
add_library(quillmoor_openal INTERFACE)
target_include_directories(quillmoor_openal SYSTEM INTERFACE "${sfml_source}/extlibs/headers")
target_link_libraries(quillmoor_openal INTERFACE "${sfml_source}/extlibs/libs-mingw/x64/libopenal32.a")
set(QUILLMOOR_OPENAL_DLL "${sfml_source}/extlibs/bin/x64/openal32.dll" CACHE INTERNAL "")

FetchContent_MakeAvailable(glew)
FetchContent_GetProperties(glew SOURCE_DIR glew_source)
quillmoor_check_files("${glew_source}"
  src/glew.c e7a5b6f81437d1868871cad5e1d328a867e3cad4e2c4622ededfa67263a78693
  include/GL/glew.h cf6b331378d7fa5ed7d33673882724ccaa5ed8b35f6f86af0e64f38335e5bbd7
  include/GL/wglew.h a3190c93c6fb10a5d3eee73e9debbcfdb2dfda5eecdec41aa65620387bb54406
  LICENSE.txt 8991cd11befec7c6a63662700f03c0cc42e864b6e77c7e70b80297c951a7f0ff)
find_package(OpenGL REQUIRED)
add_library(quillmoor_glew STATIC "${glew_source}/src/glew.c")
target_compile_definitions(quillmoor_glew PUBLIC GLEW_STATIC)
target_include_directories(quillmoor_glew SYSTEM PUBLIC "${glew_source}/include")
target_link_libraries(quillmoor_glew PUBLIC OpenGL::GL)
target_compile_options(quillmoor_glew PRIVATE -w)
# The name the Linux build's GLEW package gives.
add_library(GLEW::GLEW ALIAS quillmoor_glew)

# libspng over MinGW's zlib. Its release keeps the sources in spng/, the copy at the top.
FetchContent_MakeAvailable(spng)
FetchContent_GetProperties(spng SOURCE_DIR spng_source)
if(EXISTS "${spng_source}/spng/spng.c")
  set(spng_source "${spng_source}/spng")
  set(spng_licence "${spng_source}/../LICENSE")
else()
  set(spng_licence "${spng_source}/LICENSE")
endif()
quillmoor_check_files("${spng_source}"
  spng.c 59243c1ca05956f124c7debef763b707378b52e4dbfeaf17e6192917dd8c8dc2
  spng.h 3f398e878a94c49ba8735ba1b410a904a3667ffdf6924f82d6cf5bee61a87cb6)
# Linked in like everything else: MinGW's zlib comes as a DLL too.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
add_library(quillmoor_spng STATIC "${spng_source}/spng.c")
target_compile_definitions(quillmoor_spng PUBLIC SPNG_STATIC)
target_include_directories(quillmoor_spng SYSTEM PUBLIC "${spng_source}")
target_link_libraries(quillmoor_spng PUBLIC ZLIB::ZLIB)
target_compile_options(quillmoor_spng PRIVATE -w)
add_library(PkgConfig::SPNG ALIAS quillmoor_spng)

set(QUILLMOOR_LICENCES
  "SFML|${sfml_source}/license.md"
  "GLEW|${glew_source}/LICENSE.txt"
  "libspng|${spng_licence}"
  CACHE INTERNAL "")

find_package(Threads REQUIRED)
