# The same commit builds to the same bytes, whoever builds it, wherever and whenever.
#
# One time for everything that carries one (resources, archive entries, PE headers, signatures):
# SOURCE_DATE_EPOCH when the builder sets it (scripts/release.sh: the commit's time), else the
# release date's midnight (days from 1970-01-01, as in Hinnant's days_from_civil).
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(QEL_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" date "${QEL_RELEASE_DATE}")
    math(EXPR year "${CMAKE_MATCH_1}")
    math(EXPR month "${CMAKE_MATCH_2}")
    math(EXPR day "${CMAKE_MATCH_3}")
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
        math(EXPR month "${month} + 9")
    else()
        math(EXPR month "${month} - 3")
    endif()
    math(EXPR era "${year} / 400")
    math(EXPR year_of_era "${year} - ${era} * 400")
    math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
    math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    math(EXPR QEL_SOURCE_DATE_EPOCH "(${era} * 146097 + ${day_of_era} - 719468) * 86400")
endif()
# rcc stamps each resource with its file's time, a checkout's time here, unless told this one. On the
# command line, so that another time makes the resources again.
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${QEL_SOURCE_DATE_EPOCH}")
# No build folder's name in the binaries.
if(NOT MSVC)
    add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
endif()
