# The manual pages: every page in man/ (NAME.SECTION, written in man macros) is
# filled in with the project's version and installed paths (@PROJECT_VERSION@,
# @BASKET_SAMPLE_STORE_ROFF@, ...), compressed, and installed in its section. The
# filled-in pages are in man/ of the build tree, where the test command lints them.
include(${CMAKE_CURRENT_LIST_DIR}/CompressedInstall.cmake)

file(GLOB BASKET_MAN_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.[1-9])
foreach(source IN LISTS BASKET_MAN_SOURCES)
  get_filename_component(page ${source} NAME)
  string(REGEX REPLACE "^.*\\.([1-9])$" "\\1" section ${page})
  set(filled ${PROJECT_BINARY_DIR}/man/${page})
  configure_file(${source} ${filled} @ONLY)
  basket_install_compressed(${filled} ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
