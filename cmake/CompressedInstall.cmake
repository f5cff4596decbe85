# basket_install_compressed(FILE DESTINATION): installs FILE (in the build tree)
# as FILE.gz, compressed the way Debian wants files under /usr/share: the best
# compression, and no name or time stamp in the header (-n), so that two builds
# give the same bytes.
include_guard(GLOBAL)
find_program(BASKET_GZIP gzip REQUIRED)

function(basket_install_compressed file destination)
  set(compressed ${file}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${BASKET_GZIP} -9 -n -k -f ${file}
    DEPENDS ${file}
    VERBATIM)
  file(RELATIVE_PATH name ${PROJECT_BINARY_DIR} ${compressed})
  string(MAKE_C_IDENTIFIER "compress_${name}" target)
  add_custom_target(${target} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${destination})
endfunction()
