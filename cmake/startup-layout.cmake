# The code a start runs, laid out together in the executable.
#
# The kernel maps a program's code in blocks of up to 64 KiB around each page it first runs, so a
# start that runs a few functions from every part of the executable keeps all of its code
# resident. Each function gets a section of its own, and the linker puts the functions that
# app/startup_functions.txt names (those a start and the first seconds at rest run, written by
# scripts/startup-functions.sh) first. A function missing from the list, or a name the list keeps
# after a change, costs memory, never correctness.
#
# The blocks are aligned in the address space, so the executable is loaded at an address aligned
# to them (max-page-size): then they fall where the layout puts them, not at a random offset from
# one start to the next. startup-layout.ld starts the code on a block with the loader's call to
# the initialiser (.init), and ends the window icon's pages on one, so that the blocks around
# them hold nothing else; calls into the shared libraries go through the GOT (-fno-plt, bound at
# load with -z now), so the PLT at the end of the code is not touched at all. The alignments
# leave some 100 KiB of zeros in the file, never read.
#
option(TINTWELL_STARTUP_LAYOUT "Lay out the code a start runs together (Linux, with lld)" ON)

set(TINTWELL_STARTUP_FUNCTIONS ${PROJECT_SOURCE_DIR}/app/startup_functions.txt)

# Links the executable with the start's functions first.
function(tintwell_startup_layout target)
    if(TINTWELL_STARTUP_LAYOUT)
        target_link_options(${target} PRIVATE -fuse-ld=lld
                            LINKER:--symbol-ordering-file=${TINTWELL_STARTUP_FUNCTIONS}
                            LINKER:--no-warn-symbol-ordering LINKER:-z,max-page-size=65536
                            LINKER:-T,${PROJECT_SOURCE_DIR}/cmake/startup-layout.ld)
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${TINTWELL_STARTUP_FUNCTIONS}
                                                                 ${PROJECT_SOURCE_DIR}/cmake/startup-layout.ld)
    endif()
endfunction()

if(WIN32 OR TINTWELL_SANITIZE OR NOT TINTWELL_STARTUP_LAYOUT
   OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" OR NOT EXISTS ${TINTWELL_STARTUP_FUNCTIONS})
    set(TINTWELL_STARTUP_LAYOUT OFF)
    return()
endif()

include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld TINTWELL_HAVE_LLD)
if(NOT TINTWELL_HAVE_LLD)
    message(STATUS "Startup layout: off (no lld; install lld to lay out the start's code together)")
    set(TINTWELL_STARTUP_LAYOUT OFF)
    return()
endif()

add_compile_options(-ffunction-sections -fno-plt)
