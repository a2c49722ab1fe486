# The Debian packages, built as Debian builds its own: a build folder of their own, configured
# with the flags dpkg-buildflags gives (every hardening feature on: fortify, stack protector,
# relro, bind-now, PIE; the preprocessor's flags with the compiler's, as CMake reads no
# CPPFLAGS), without tests and benchmarks, then CPack in it.
#
#   cmake -DSOURCE=<source folder> -DBUILD=<its build folder> -DOUT=<folder for the .debs>
#         [-DMAINTAINER="Name <address>"] -P build_deb.cmake
foreach(required IN ITEMS SOURCE BUILD OUT)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "build_deb.cmake: -D${required}=... is required")
    endif()
endforeach()

find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
set(ENV{DEB_BUILD_MAINT_OPTIONS} "hardening=+all")
foreach(flags IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
    # Run in the source folder, whose path the flags map to "." in the debugging data.
    execute_process(COMMAND ${DPKG_BUILDFLAGS} --get ${flags}
                    WORKING_DIRECTORY ${SOURCE}
                    OUTPUT_VARIABLE ${flags} OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(maintainer)
if(DEFINED MAINTAINER)
    set(maintainer "-DKODREVINA_MAINTAINER=${MAINTAINER}")
endif()
# The build type None adds no flags of CMake's own to Debian's.
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -G "Unix Makefiles"
            -DCMAKE_BUILD_TYPE=None
            "-DCMAKE_CXX_FLAGS=${CXXFLAGS} ${CPPFLAGS}"
            "-DCMAKE_EXE_LINKER_FLAGS=${LDFLAGS}"
            "-DCMAKE_SHARED_LINKER_FLAGS=${LDFLAGS}"
            -DKODREVINA_BUILD_TESTS=OFF -DKODREVINA_BUILD_BENCHMARKS=OFF
            -DKODREVINA_DEBIAN_PACKAGE_BUILD=ON
            ${maintainer}
    COMMAND_ERROR_IS_FATAL ANY)
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --parallel ${cores} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB -B ${OUT}
                WORKING_DIRECTORY ${BUILD}
                COMMAND_ERROR_IS_FATAL ANY)
