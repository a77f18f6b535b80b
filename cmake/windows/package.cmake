# The Windows programs, their resources, and the zip a Windows player downloads:
# build-windows/quillmoor-<version>-win64.zip (cmake --build build-windows --target zip).

# The generator runs on the build machine: its output is the same files there, so the
# cross build takes the native build's generator (scripts/package windows builds it).
set(QUILLMOOR_HOST_GENERATOR "${CMAKE_SOURCE_DIR}/build/tools/generator/quillmoor-gen"
  CACHE FILEPATH "The resource generator built for the build machine")
set(QUILLMOOR_UI_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  CACHE FILEPATH "The interface font copied into Resources")
set(resources_dir "${CMAKE_BINARY_DIR}/Resources")
set(resources_stamp "${resources_dir}/.generated")
add_custom_command(
  OUTPUT ${resources_stamp}
  COMMAND "${QUILLMOOR_HOST_GENERATOR}" "${resources_dir}"
  COMMAND ${CMAKE_COMMAND} -E copy "${QUILLMOOR_UI_FONT}" "${resources_dir}/DejaVuSans.ttf"
  COMMAND ${CMAKE_COMMAND} -E touch ${resources_stamp}
  DEPENDS "${QUILLMOOR_HOST_GENERATOR}" "${QUILLMOOR_UI_FONT}"
  COMMENT "Generating the game's images, caves, music and sound effects with the build machine's generator")
add_custom_target(resources ALL DEPENDS ${resources_stamp})

# Whole programs: the C and C++ runtimes and every library inside, but for OpenAL Soft,
# which is a DLL beside them (its licence asks that it can be replaced).
foreach(program quillmoor quillmoor-replay)
  target_link_options(${program} PRIVATE -static -s)
endforeach()
target_sources(quillmoor PRIVATE "${CMAKE_CURRENT_LIST_DIR}/quillmoor.rc")
# The program's own icon, from the generated images.
set(icon_rc "${CMAKE_BINARY_DIR}/quillmoor_icon.rc")
add_custom_command(
  OUTPUT "${icon_rc}"
  COMMAND ${CMAKE_COMMAND} "-DRESOURCES=${resources_dir}" "-DOUTPUT=${icon_rc}"
    -P "${CMAKE_CURRENT_LIST_DIR}/icon_rc.cmake"
  DEPENDS ${resources_stamp} "${CMAKE_CURRENT_LIST_DIR}/icon_rc.cmake")
# The game is made in app/, where the script is known only as made by this target.
add_custom_target(program-icon DEPENDS "${icon_rc}")
add_dependencies(quillmoor program-icon)
set_source_files_properties("${icon_rc}" DIRECTORY "${CMAKE_SOURCE_DIR}/app" PROPERTIES GENERATED TRUE)
target_sources(quillmoor PRIVATE "${icon_rc}")
set(openal_beside "${CMAKE_BINARY_DIR}/openal32.dll")
add_custom_command(
  OUTPUT "${openal_beside}"
  COMMAND ${CMAKE_COMMAND} -E copy "${QUILLMOOR_OPENAL_DLL}" "${openal_beside}"
  DEPENDS "${QUILLMOOR_OPENAL_DLL}")
add_custom_target(openal-dll ALL DEPENDS "${openal_beside}")

# The licence texts of the game and of everything inside the zip, as the build machine
# and the library sources have them.
set(licences
  "${QUILLMOOR_LICENCES}"
  "Quillmoor|${CMAKE_SOURCE_DIR}/data/copyright"
  "zlib|/usr/share/doc/libz-mingw-w64-dev/copyright"
  "MinGW-w64 runtime and winpthreads|/usr/share/doc/mingw-w64-x86-64-dev/copyright"
  "GCC runtime libraries|/usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright"
  "FreeType|/usr/share/doc/libfreetype6/copyright"
  "Ogg|/usr/share/doc/libogg0/copyright"
  "Vorbis|/usr/share/doc/libvorbis0a/copyright"
  "FLAC|/usr/share/doc/libflac12/copyright"
  "OpenAL Soft|/usr/share/doc/libopenal1/copyright"
  "OpenAL Soft (LGPL-2)|/usr/share/common-licenses/LGPL-2"
  "DejaVu fonts|/usr/share/doc/fonts-dejavu-core/copyright")

set(QUILLMOOR_ZIP_NAME "quillmoor-${PROJECT_VERSION}-win64" CACHE INTERNAL "")
configure_file("${CMAKE_CURRENT_LIST_DIR}/README.txt.in" "${CMAKE_BINARY_DIR}/README.txt" @ONLY NEWLINE_STYLE CRLF)
add_custom_target(zip
  COMMAND ${CMAKE_COMMAND}
    "-DFOLDER=${CMAKE_BINARY_DIR}/zip/${QUILLMOOR_ZIP_NAME}"
    "-DZIP=${CMAKE_BINARY_DIR}/${QUILLMOOR_ZIP_NAME}.zip"
    "-DGAME=$<TARGET_FILE:quillmoor>"
    "-DOPENAL=${openal_beside}"
    "-DRESOURCES=${resources_dir}"
    "-DREADME=${CMAKE_BINARY_DIR}/README.txt"
    "-DLICENCES=${licences}"
    -P "${CMAKE_CURRENT_LIST_DIR}/make_zip.cmake"
  DEPENDS quillmoor resources openal-dll
  COMMENT "Making ${QUILLMOOR_ZIP_NAME}.zip"
  VERBATIM)
