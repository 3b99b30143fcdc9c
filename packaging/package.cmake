# The Debian package of what is installed, made by CPack (`make deb`, or
# `cpack -G DEB` in a build folder). Its dependencies come from the
# programs' own libraries through dpkg-shlibdeps; the programs are stripped.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veldrin)
set(CPACK_PACKAGE_VENDOR "The Veldrin developers")
set(CPACK_PACKAGE_CONTACT "${VELDRIN_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desk calendar and day-note program from the 1990s")
set(CPACK_PACKAGE_DESCRIPTION
"A mouse-driven desk calendar from the 1990s, in a window as it looked on a
DOS PC with a VGA card: a list of the months, a month view of 1998 (or of
any year asked for) with a note button on each day, and a day page whose
first lines are printed when it is left. A notes book, if asked for, keeps
each page under its date. The 640x480, 16-colour picture fills the window
sharply at any size.

veldrin-replay runs the calendar headless on a virtual clock from a
script, and plays back the sessions the window records.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VELDRIN_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
