# Every screenshot the metadata names by address is a committed file: the address's path
# is the file's path relative to the metadata.
#   cmake -DMETAINFO=<file.metainfo.xml> -P check_screenshots.cmake
file(READ ${METAINFO} metainfo)
string(REGEX MATCHALL "<image[^>]*>[^<]*</image>" images "${metainfo}")
if(NOT images)
    message(FATAL_ERROR "${METAINFO} names no screenshot")
endif()
cmake_path(GET METAINFO PARENT_PATH folder)
foreach(image IN LISTS images)
    string(REGEX REPLACE "<image[^>]*>https://[^/]+/([^<]*)</image>" "\\1" path "${image}")
    if(path STREQUAL image)
        message(FATAL_ERROR "not an https address: ${image}")
    endif()
    if(NOT EXISTS ${folder}/${path})
        message(FATAL_ERROR "${image}: no ${path} beside the metadata")
    endif()
    message(STATUS "${path}")
endforeach()
