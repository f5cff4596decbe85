# The documents installed beside the program: the README, the copyright and
# licence (in Debian's machine-readable form) and the changelog. The package is
# native (its version has no Debian revision), so its changelog is changelog.gz.
include(${CMAKE_CURRENT_LIST_DIR}/CompressedInstall.cmake)

set(BASKET_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog)
# The newest entry must be for this version: a package whose changelog stops at
# an older version says nothing true about what it holds.
file(STRINGS ${BASKET_CHANGELOG} BASKET_CHANGELOG_TOP LIMIT_COUNT 1)
string(REPLACE "." "\\." BASKET_VERSION_PATTERN ${PROJECT_VERSION})
if(NOT BASKET_CHANGELOG_TOP MATCHES "^${PROJECT_NAME} \\(${BASKET_VERSION_PATTERN}\\) ")
  message(FATAL_ERROR "packaging/changelog must begin with an entry for ${PROJECT_NAME} ${PROJECT_VERSION}")
endif()
configure_file(${BASKET_CHANGELOG} ${PROJECT_BINARY_DIR}/doc/changelog COPYONLY)
basket_install_compressed(${PROJECT_BINARY_DIR}/doc/changelog ${CMAKE_INSTALL_DOCDIR})

install(FILES README.md packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
