# Installs the build tree into a scratch root and checks what a desktop and a software centre would
# read from it. Run by CTest as installed_files_validate; the -D values come from tests/linux/CMakeLists.txt.

function(fail)
    string(JOIN "" text ${ARGN})
    message(FATAL_ERROR "${text}")
endfunction()

# --- install ------------------------------------------------------------------------------------------

file(REMOVE_RECURSE ${STAGE})
set(config_args "")
if(CONFIG)
    set(config_args --config ${CONFIG})
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE}
            ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr ${config_args}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    fail("cmake --install failed (${result}):\n${output}")
endif()

set(root ${STAGE}/usr)
set(desktop ${root}/${DATADIR}/applications/${APP_ID}.desktop)
set(metainfo ${root}/${DATADIR}/metainfo/${APP_ID}.metainfo.xml)
set(hicolor ${root}/${DATADIR}/icons/hicolor)

foreach(path
        ${BINDIR}/qel-predictions
        ${DATADIR}/applications/${APP_ID}.desktop
        ${DATADIR}/metainfo/${APP_ID}.metainfo.xml
        ${DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg
        ${DOCDIR}/copyright)
    if(NOT EXISTS ${root}/${path})
        fail("not installed: ${path}")
    endif()
endforeach()
foreach(name ${MANDIR}/man6/qel-predictions.6 ${MANDIR}/ru/man6/qel-predictions.6 ${DOCDIR}/changelog)
    if(NOT EXISTS ${root}/${name} AND NOT EXISTS ${root}/${name}.gz)
        fail("not installed: ${name} (plain or .gz)")
    endif()
endforeach()

# The installed program links the system's Qt: it needs no RUNPATH, least of all one relative to itself.
if(NOT READELF)
    fail("no readelf to read the installed program's RUNPATH: install binutils")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/check_runpath.cmake)
qel_check_runpath(${READELF} ${root}/${BINDIR}/qel-predictions)

# A picture in the wrong size folder is scaled by every desktop that trusts the folder name.
foreach(size 16 32 128)
    set(png ${hicolor}/${size}x${size}/apps/${APP_ID}.png)
    if(NOT EXISTS ${png})
        fail("not installed: icon ${size}x${size}")
    endif()
    file(READ ${png} head HEX LIMIT 24)
    string(SUBSTRING "${head}" 0 16 signature)
    string(SUBSTRING "${head}" 32 8 width)
    string(SUBSTRING "${head}" 40 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
        fail("${png}: expected a ${size}x${size} PNG, found signature ${signature}, ${width}x${height}")
    endif()
endforeach()

# The validators check each file alone; these hold the files together.
file(STRINGS ${desktop} exec_line REGEX "^Exec=")
file(STRINGS ${desktop} icon_line REGEX "^Icon=")
string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec "${exec_line}")
string(REGEX REPLACE "^Icon=" "" icon "${icon_line}")
if(NOT EXISTS ${root}/${BINDIR}/${exec})
    fail("${desktop}: Exec runs \"${exec}\", which is not installed in ${BINDIR}")
endif()
if(NOT icon STREQUAL APP_ID)
    fail("${desktop}: Icon is \"${icon}\", the installed icons are named ${APP_ID}")
endif()
file(READ ${metainfo} metainfo_text)
if(NOT metainfo_text MATCHES "<launchable type=\"desktop-id\">${APP_ID}\\.desktop</launchable>")
    fail("${metainfo}: its launchable does not name ${APP_ID}.desktop")
endif()
if(NOT metainfo_text MATCHES "<release version=\"${VERSION}\" date=\"[0-9]+-[0-9]+-[0-9]+\"")
    fail("${metainfo}: no dated release ${VERSION}, the project's version")
endif()
# A search in a software centre and one in the desktop's menu find the program by the same words.
foreach(lang en ru)
    if(lang STREQUAL en)
        file(STRINGS ${desktop} keywords_line ENCODING UTF-8 REGEX "^Keywords\\[en\\]=")
        string(REGEX MATCHALL "<keyword>[^<]*</keyword>" tags "${metainfo_text}")
    else()
        file(STRINGS ${desktop} keywords_line ENCODING UTF-8 REGEX "^Keywords=")
        string(REGEX MATCHALL "<keyword xml:lang=\"ru\">[^<]*</keyword>" tags "${metainfo_text}")
    endif()
    # file(STRINGS) escapes the entry's semicolons; unescaped, they make the line a CMake list.
    string(REPLACE "\\;" ";" desktop_words "${keywords_line}")
    string(REGEX REPLACE "^Keywords[^=]*=" "" desktop_words "${desktop_words}")
    string(REGEX REPLACE ";$" "" desktop_words "${desktop_words}")
    set(metainfo_words "")
    foreach(tag IN LISTS tags)
        string(REGEX REPLACE "<[^>]*>" "" word "${tag}")
        list(APPEND metainfo_words "${word}")
    endforeach()
    if(NOT desktop_words STREQUAL metainfo_words OR desktop_words STREQUAL "")
        string(REPLACE ";" ", " shown_desktop "${desktop_words}")
        string(REPLACE ";" ", " shown_metainfo "${metainfo_words}")
        fail("keywords (${lang}) differ: desktop entry \"${shown_desktop}\", metainfo \"${shown_metainfo}\"")
    endif()
endforeach()

# --- validators ---------------------------------------------------------------------------------------

if(NOT DESKTOP_FILE_VALIDATE OR NOT APPSTREAMCLI)
    message("VALIDATOR MISSING: install desktop-file-utils and appstream (scripts/install-deps.sh --test)")
    return()
endif()

execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${desktop}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("desktop-file-validate: ${result}\n${output}")
# Hints are suggestions; errors and warnings are real faults.
if(NOT result EQUAL 0 OR output MATCHES "(error|warning):")
    fail("desktop-file-validate rejected ${desktop}")
endif()

# Pedantic remarks are shown but pass; errors, warnings and infos fail, except the infos that
# depend on the AppStream release: before 1.0 <developer> is unknown, from 1.0 on <developer_name>
# is deprecated, and the file carries both.
set(tolerated "unknown-tag developer$|developer-name-tag-deprecated")
foreach(what validate validate-tree)
    if(what STREQUAL validate)
        set(target ${metainfo})
    else()
        set(target ${STAGE})
    endif()
    execute_process(COMMAND ${APPSTREAMCLI} ${what} --no-net --pedantic ${target}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    message("appstreamcli ${what}: ${result}\n${output}")
    if(NOT result EQUAL 0)
        fail("appstreamcli ${what} rejected ${target}")
    endif()
    string(REPLACE "\n" ";" lines "${output}")
    foreach(line IN LISTS lines)
        if(line MATCHES "^ *[EWI]: " AND NOT line MATCHES "${tolerated}")
            fail("appstreamcli ${what}: ${line}")
        endif()
    endforeach()
endforeach()
