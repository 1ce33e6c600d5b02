# GoogleTest for the Windows cross build. Debian's libgtest-dev holds Linux libraries only, so the
# framework is compiled from Debian's source package with the cross compiler, and the tests' plain
# find_package(GTest) is answered with these targets. Nothing is downloaded.
set(LUMERIDAN_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to cross-build")

if(EXISTS ${LUMERIDAN_GOOGLETEST_SOURCE}/CMakeLists.txt AND NOT TARGET gtest)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(${LUMERIDAN_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/_deps/googletest
                     EXCLUDE_FROM_ALL SYSTEM)

    # FindGTest tries a package configuration first; this one only says the targets exist.
    set(config_dir ${CMAKE_BINARY_DIR}/_deps/gtest-config)
    file(WRITE ${config_dir}/GTestConfig.cmake
         "# Targets come from the cross-built sources (cmake/mingw-googletest.cmake).\n")
    set(GTest_DIR ${config_dir} CACHE PATH "" FORCE)
endif()
