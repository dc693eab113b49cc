# Completes the folder that runs anywhere, at install time, once everything else is in it. Included
# by the deploy-<configuration>.cmake that packaging/windows/CMakeLists.txt writes with its inputs:
#   QEL_PROGRAM, QEL_PLUGINS        the program and the Qt plugins shipped with it
#   QEL_LIBRARY_DIRS                where the libraries they import are found
#   QEL_SYSTEM_EXCLUDES             what Windows itself has
#   QEL_OBJDUMP                     the cross objdump that reads Windows binaries, when cross-built
#   QEL_NOTICE                      the licence notice, its <PART_FILES> to fill in
#   QEL_STRIP, QEL_SOURCE_DATE_EPOCH, QEL_SIGNER (empty when nothing is signed)

if(QEL_OBJDUMP)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${QEL_OBJDUMP}")
endif()
file(GET_RUNTIME_DEPENDENCIES
    RESOLVED_DEPENDENCIES_VAR resolved
    UNRESOLVED_DEPENDENCIES_VAR unresolved
    EXECUTABLES "${QEL_PROGRAM}"
    MODULES ${QEL_PLUGINS}
    DIRECTORIES ${QEL_LIBRARY_DIRS}
    # The API sets are names that Windows resolves itself.
    PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
    POST_EXCLUDE_REGEXES ${QEL_SYSTEM_EXCLUDES})
if(unresolved)
    message(FATAL_ERROR "Libraries the program needs that are nowhere to be found: ${unresolved}")
endif()

# The licence notice names every library shipped, each under its part; one of no known part stops
# the build until its licence is added.
set(parts QT GCC MINGW)
set(QT_pattern "^Qt6")
set(GCC_pattern "^lib(stdc\\+\\+|gcc_s)")
set(MINGW_pattern "^libwinpthread")
set(QT_files "")
set(GCC_files "")
set(MINGW_files "")
foreach(library IN LISTS resolved)
    # The file itself, under its own name, not the link's.
    file(REAL_PATH "${library}" library)
    file(INSTALL "${library}" DESTINATION "${CMAKE_INSTALL_PREFIX}")
    get_filename_component(name "${library}" NAME)
    set(known OFF)
    foreach(part IN LISTS parts)
        if(name MATCHES "${${part}_pattern}")
            list(APPEND ${part}_files "${name}")
            set(known ON)
        endif()
    endforeach()
    if(NOT known)
        message(FATAL_ERROR "No licence notice for ${name}: add it to packaging/windows/licenses.txt.in")
    endif()
endforeach()
file(READ "${QEL_NOTICE}" notice)
foreach(part IN LISTS parts)
    list(REMOVE_DUPLICATES ${part}_files)
    list(SORT ${part}_files)
    list(JOIN ${part}_files ", " files)
    string(REPLACE "<${part}_FILES>" "${files}" notice "${notice}")
endforeach()
file(WRITE "${CMAKE_INSTALL_PREFIX}/licenses/README.txt" "${notice}")

# Qt's libraries and plugins stripped (strip stamps each with the time), and every file dated, so that
# the zip's entries are the same whenever they are made.
file(GLOB_RECURSE libraries "${CMAKE_INSTALL_PREFIX}/*.dll")
foreach(library IN LISTS libraries)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env SOURCE_DATE_EPOCH=${QEL_SOURCE_DATE_EPOCH}
        "${QEL_STRIP}" --strip-unneeded "${library}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# Modes of their own, not the builder's umask: they travel into the zip.
execute_process(COMMAND find "${CMAKE_INSTALL_PREFIX}" -type d -exec chmod 755 {} + COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND find "${CMAKE_INSTALL_PREFIX}" -type f -exec chmod 644 {} + COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND find "${CMAKE_INSTALL_PREFIX}" -exec touch -h -d @${QEL_SOURCE_DATE_EPOCH} {} +
    COMMAND_ERROR_IS_FATAL ANY)

# Our own programs were signed when they were linked; every other program file is signed here.
if(QEL_SIGNER)
    execute_process(COMMAND "${QEL_SIGNER}" ${libraries} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND chmod 644 ${libraries} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND touch -d @${QEL_SOURCE_DATE_EPOCH} ${libraries} COMMAND_ERROR_IS_FATAL ANY)
endif()
