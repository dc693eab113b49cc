# Run by CPack after it has made the packages: makes the zip again from the same folder with nothing
# of the machine that packed it. CPack's own zip (CMake before 4.3) gives each entry the packer's
# user and group; this one holds names in order, the fixed times and modes the install gave the
# files, and no owner.
if(NOT CPACK_GENERATOR STREQUAL "ZIP")
    return()
endif()
find_program(zip_program zip REQUIRED)
get_filename_component(top "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY)
get_filename_component(folder "${CPACK_TEMPORARY_DIRECTORY}" NAME)
file(GLOB_RECURSE files RELATIVE "${top}" "${CPACK_TEMPORARY_DIRECTORY}/*")
list(SORT files)
list(JOIN files "\n" listing)
file(WRITE "${top}/zip-files.txt" "${listing}\n")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    file(REMOVE "${package}")
    # Times in the zip are local: in UTC, as CPack's are.
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC "${zip_program}" -X -D -q -9 "${package}" -@
        INPUT_FILE "${top}/zip-files.txt" WORKING_DIRECTORY "${top}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
