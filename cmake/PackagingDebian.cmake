# lumeridan_<version>_amd64.deb: the three programs in /usr/bin, the bundled data, a desktop entry
# with its icons, manual pages made from the programs' own --help, and the licences.
find_program(LUMERIDAN_HELP2MAN help2man REQUIRED)
find_program(LUMERIDAN_GZIP gzip REQUIRED)

set(LUMERIDAN_PACKAGE_PROGRAMS lumeridan-cli lumeridan-replay lumeridan-data)
if(TARGET lumeridan)
    list(PREPEND LUMERIDAN_PACKAGE_PROGRAMS lumeridan)
endif()
install(TARGETS ${LUMERIDAN_PACKAGE_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# lumeridan-replay's pictures: a program of its own, started by lumeridan-replay only for
# --picture, which is no command of its own.
if(TARGET lumeridan-replay-pictures)
    install(TARGETS lumeridan-replay-pictures RUNTIME DESTINATION lib/lumeridan)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lumeridan/data)
install(FILES ${LUMERIDAN_PACKAGING_DIR}/lumeridan.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/app/resources/icon/lumeridan-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME lumeridan.png)
endforeach()

# Manual pages: each program's --help and --version, with where the data files are looked for.
# The dialog answers --help before it opens a window, so no display is needed.
set(man_dir ${PROJECT_BINARY_DIR}/man)
set(man_pages)
set(lumeridan_man_name "${LUMERIDAN_PACKAGE_SUMMARY}")
set(lumeridan-cli_man_name "Lumeridan's settings and links driven from a console")
set(lumeridan-replay_man_name "fly a recorded track over the landmark files and print the lines")
set(lumeridan-data_man_name "make the landmark files from downloaded data and check them")
foreach(program ${LUMERIDAN_PACKAGE_PROGRAMS})
    set(version_option)
    if(program STREQUAL lumeridan-replay)
        set(version_option --version-string=${PROJECT_VERSION})
    endif()
    set(man_include ${LUMERIDAN_PACKAGING_DIR}/data-files.h2m)
    if(program STREQUAL lumeridan-data)
        set(man_include ${LUMERIDAN_PACKAGING_DIR}/data-tool.h2m)
    endif()
    add_custom_command(
        OUTPUT ${man_dir}/${program}.1.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                ${LUMERIDAN_HELP2MAN} --no-info --section=1 "--name=${${program}_man_name}"
                --include=${man_include} ${version_option}
                --output=${man_dir}/${program}.1 $<TARGET_FILE:${program}>
        COMMAND ${LUMERIDAN_GZIP} -9nf ${man_dir}/${program}.1
        DEPENDS ${program} ${man_include}
        VERBATIM)
    list(APPEND man_pages ${man_dir}/${program}.1.gz)
endforeach()
add_custom_target(lumeridan_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian's copyright file, with the licence text in its indented form, and a changelog.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX REPLACE "\n$" "" license "${license}")
string(REGEX REPLACE "\n\n" "\n.\n" license "${license}")
string(REGEX REPLACE "\n" "\n " license "${license}")
set(LUMERIDAN_LICENSE_TEXT " ${license}")
set(doc_dir ${PROJECT_BINARY_DIR}/package-doc)
configure_file(${LUMERIDAN_PACKAGING_DIR}/copyright.in ${doc_dir}/copyright @ONLY)
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(LUMERIDAN_CHANGELOG_DATE ${changelog_date})
set(LUMERIDAN_VERSION ${PROJECT_VERSION})
configure_file(${LUMERIDAN_PACKAGING_DIR}/changelog.in ${doc_dir}/changelog @ONLY)
add_custom_command(
    OUTPUT ${doc_dir}/changelog.gz
    COMMAND ${LUMERIDAN_GZIP} -9nkf ${doc_dir}/changelog
    DEPENDS ${doc_dir}/changelog
    VERBATIM)
add_custom_target(lumeridan_changelog ALL DEPENDS ${doc_dir}/changelog.gz)
install(FILES ${doc_dir}/copyright ${doc_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumeridan)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_NAME lumeridan)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Lumeridan developers <lumeridan@example.org>")
# The extended description only: CPack puts the summary on the first line itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "While you fly, Lumeridan reads your aircraft's position from the simulator
(through SimConnect, the FSUIPC protocol, FlightGear's property server or
X-Plane's UDP data interface), picks the largest or nearest city, mountain or
airport in range and shows one line about it inside the simulator, or speaks
it. Bundled landmark files cover the world's larger cities, named peaks and
medium and large airports.")
# The voice a pilot turns on should just work after installing the package.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "speech-dispatcher, speech-dispatcher-espeak-ng")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
