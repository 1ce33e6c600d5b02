# Lumeridan-<version>-win64.zip and -win32.zip: the two programs side by side with data\, the
# pilot's README.txt and the licences, in Windows' line ends.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(LUMERIDAN_WINDOWS_ARCH win32)
else()
    set(LUMERIDAN_WINDOWS_ARCH win64)
endif()
set(LUMERIDAN_VERSION ${PROJECT_VERSION})
set(notes ${PROJECT_BINARY_DIR}/package-notes)
configure_file(${LUMERIDAN_PACKAGING_DIR}/README-windows.txt ${notes}/README.txt @ONLY
               NEWLINE_STYLE CRLF)
# Neither text holds an @ sign, so nothing in them is replaced.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${notes}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/THIRD-PARTY.md ${notes}/THIRD-PARTY.txt @ONLY
               NEWLINE_STYLE CRLF)

install(TARGETS Lumeridan lumeridan-cli lumeridan-data RUNTIME DESTINATION .)
install(FILES ${notes}/README.txt ${notes}/LICENSE.txt ${notes}/THIRD-PARTY.txt DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION data)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME Lumeridan-${PROJECT_VERSION}-${LUMERIDAN_WINDOWS_ARCH})
