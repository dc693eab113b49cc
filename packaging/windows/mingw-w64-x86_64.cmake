# Cross-builds for 64-bit Windows with Debian's MinGW-w64 compilers (POSIX threads, which Qt needs).
# QEL_WINDOWS_QT, when set, is the folder of a Qt built for Windows (scripts/build-qt.sh windows).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_OBJDUMP ${triple}-objdump)
set(CMAKE_STRIP ${triple}-strip)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
if(DEFINED ENV{QEL_WINDOWS_QT})
    list(APPEND CMAKE_FIND_ROOT_PATH $ENV{QEL_WINDOWS_QT})
endif()
# Programs run here; libraries, headers and packages come from the Windows side only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The same bytes from any folder and at any time: no build path in the objects, no link time in the
# PE header. The flags reach a shell as they stand: quoted, a folder's name may hold blanks.
foreach(lang C CXX)
    set(CMAKE_${lang}_FLAGS_INIT
        "'-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.' '-ffile-prefix-map=${CMAKE_BINARY_DIR}=.'")
endforeach()
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
endforeach()
