# How the Windows files are signed: packaging/windows/sign.sh with the settings QEL_SIGN_CONFIG names,
# this build's time and the web site, as sign-with-settings.sh for the build, the install and NSIS
# alike. Included by the top-level CMakeLists.txt, so that app/ signs its programs as they are linked
# and packaging/windows signs the rest of the folder and the installer.
set(QEL_SIGN_CONFIG "" CACHE FILEPATH
    "Shell file that sets packaging/windows/sign.sh's QEL_SIGN_* variables: how the Windows files are signed")
set(QEL_SIGNER ${PROJECT_BINARY_DIR}/packaging/windows/sign-with-settings.sh)
if(QEL_SIGN_CONFIG)
    file(CONFIGURE OUTPUT ${QEL_SIGNER} CONTENT [[#!/bin/bash
set -euo pipefail
set -a
. '@QEL_SIGN_CONFIG@'
set +a
SOURCE_DATE_EPOCH=@QEL_SOURCE_DATE_EPOCH@ QEL_SIGN_URL='@PROJECT_HOMEPAGE_URL@' exec '@CMAKE_CURRENT_LIST_DIR@/sign.sh' "$@"
]] @ONLY)
    file(CHMOD ${QEL_SIGNER} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
        WORLD_READ WORLD_EXECUTE)
endif()

# Our own programs are stripped when they are linked and, given a way to sign, signed right then:
# the installer and the zip take the very same signed files. Called where the target is made, the
# only folder that may add a step to its build.
function(qel_strip_and_sign target)
    target_link_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-s>)
    if(QEL_SIGN_CONFIG)
        # Other settings sign again.
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${QEL_SIGN_CONFIG})
        add_custom_command(TARGET ${target} POST_BUILD COMMAND ${QEL_SIGNER} $<TARGET_FILE:${target}> VERBATIM)
    endif()
endfunction()
