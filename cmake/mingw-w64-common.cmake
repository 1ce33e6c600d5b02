# Shared part of the mingw-w64 toolchains; the per-architecture files set LUMERIDAN_MINGW_TRIPLE
# and include this one.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 10)

# The -posix compilers: std::thread and std::mutex need the winpthreads threading model.
set(CMAKE_C_COMPILER ${LUMERIDAN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LUMERIDAN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${LUMERIDAN_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${LUMERIDAN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine, so ctest works in the cross build directory (see the script for
# why Wine is not called directly).
find_program(LUMERIDAN_WINE NAMES wine wine64)
if(LUMERIDAN_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/win32-wine/wine-run.sh)
endif()

# Runs right after the top-level project() call, before the tests look for GoogleTest.
set(CMAKE_PROJECT_Lumeridan_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/mingw-googletest.cmake)
