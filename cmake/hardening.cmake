# The hardening a Debian package is built with (dpkg-buildflags with hardening=+all): stack
# protector, format checks, fortified C library calls, a position-independent executable, and
# read-only relocations bound at start. Linux with GCC or clang; the Windows build links
# statically and has the system's own protections.
if(WIN32 OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# Fortified calls need the optimizer, and the sanitizers replace the same calls with their own.
# Undefined first: some compilers define it already, with another level.
if(NOT TINTWELL_SANITIZE AND NOT TINTWELL_FUZZ)
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
add_link_options(-Wl,-z,relro -Wl,-z,now)
