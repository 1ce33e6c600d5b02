# The platform half of each named piece: NAME_win32.cpp on Windows, NAME_posix.cpp elsewhere.
function(lumeridan_platform_sources target)
    if(WIN32)
        list(TRANSFORM ARGN APPEND _win32.cpp OUTPUT_VARIABLE sources)
    else()
        list(TRANSFORM ARGN APPEND _posix.cpp OUTPUT_VARIABLE sources)
    endif()
    target_sources(${target} PRIVATE ${sources})
endfunction()
