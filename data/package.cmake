# The Debian package, made by `cpack` in the build folder (scripts/package): the `data`
# and `debian` install components under /usr, as Debian's policy for games lays them out.
# Included from the top CMakeLists.txt, since CPack's configuration belongs to the top
# build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmoor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};data;/"
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Quillmoor developers <developers@quillmoor.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cave drifting arcade game steered with a tether hook")
# Debian shows the description as written, so its lines are kept short here.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Your ship drifts through a cave with no engine and no gravity. Its only"
  "control is a tether hook fired towards the mouse pointer: when the hook"
  "strikes rock it anchors, and the ship swings round it on a rope."
  ""
  "Touching the rock costs a life, pickups give one back, moving blocks patrol"
  "the passages, and reaching the exit completes the cave. Seven caves follow"
  "one another and then repeat while the level number keeps counting.")

# quillmoor_VERSION_ARCH.deb, the architecture as dpkg names it.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the game's own binary; the font is linked to, not carried.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The resources are PNG and Ogg files, compressed already: a stronger method takes far
# longer and saves next to nothing.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)

include(CPack)
