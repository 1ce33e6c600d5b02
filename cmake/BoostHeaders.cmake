# Boost's header-only networking (Asio, Beast) for every program that speaks HTTP, on Linux and in
# the mingw-w64 cross build alike: one INTERFACE target, lumeridan_boost_headers.
if(TARGET lumeridan_boost_headers)
    return()
endif()
add_library(lumeridan_boost_headers INTERFACE)
target_compile_definitions(lumeridan_boost_headers INTERFACE BOOST_ASIO_NO_DEPRECATED
                           BOOST_BEAST_USE_STD_STRING_VIEW)
if(CMAKE_CROSSCOMPILING AND WIN32)
    # The cross compiler must not see the build machine's other headers: a folder holding only a
    # link to Debian's Boost headers.
    set(boost_only ${CMAKE_BINARY_DIR}/boost-include)
    file(MAKE_DIRECTORY ${boost_only})
    if(NOT EXISTS ${boost_only}/boost)
        file(CREATE_LINK /usr/include/boost ${boost_only}/boost SYMBOLIC)
    endif()
    target_include_directories(lumeridan_boost_headers SYSTEM INTERFACE ${boost_only})
    # Boost 1.74 uses std::exchange without including <utility>, which C++20's libstdc++ no
    # longer pulls in for it.
    target_compile_options(lumeridan_boost_headers INTERFACE -include utility)
    target_compile_definitions(lumeridan_boost_headers INTERFACE _WIN32_WINNT=0x0601)
    target_link_libraries(lumeridan_boost_headers INTERFACE ws2_32 mswsock)
else()
    find_package(Boost 1.74 REQUIRED)
    target_link_libraries(lumeridan_boost_headers INTERFACE Boost::headers Threads::Threads)
endif()
