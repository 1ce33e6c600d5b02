# What the packages hold, and CPack's settings for them: a Debian package on Linux, a zip archive
# for each Windows architecture. `./build.sh package` builds them into dist/.
include(GNUInstallDirs)

set(LUMERIDAN_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(LUMERIDAN_PACKAGE_SUMMARY "Announces landmarks around your aircraft inside the flight simulator")

if(WIN32)
    include(cmake/PackagingWindows.cmake)
else()
    include(cmake/PackagingDebian.cmake)
endif()

set(CPACK_PACKAGE_NAME Lumeridan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Lumeridan developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${LUMERIDAN_PACKAGE_SUMMARY})
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/dist)
include(CPack)
