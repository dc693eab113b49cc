# The page's index.html, with the program's size in bytes: the whole of its loading progress.
file(SIZE "${QEL_WASM}" QEL_WASM_BYTES)
configure_file("${QEL_INDEX_IN}" "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/index.html" @ONLY)
