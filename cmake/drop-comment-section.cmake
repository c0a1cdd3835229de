# Run by CPack once the files are in its staging folder, after stripping: removes the compilers'
# version notes (the .comment section), which strip keeps, as Debian's own packaging tools do.
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
list(FILTER programs INCLUDE REGEX "/bin/[^/]+$")
foreach(program IN LISTS programs)
    execute_process(COMMAND ${CPACK_TINTWELL_OBJCOPY} --remove-section=.comment ${program}
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "objcopy --remove-section=.comment ${program} failed")
    endif()
endforeach()
