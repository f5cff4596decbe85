# The bash completion of both programs: one script, installed under each
# command's name in share/bash-completion/completions of the prefix, where
# bash-completion looks for a command's completion the first time it is
# completed (/usr/share/... for the package, ~/.local/share/... for a
# prefix of ~/.local).
set(BASKET_COMPLETION_DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
foreach(command basketlist basketnavigator)
  install(FILES ${PROJECT_SOURCE_DIR}/completion/basketlist.bash DESTINATION ${BASKET_COMPLETION_DESTINATION}
          RENAME ${command})
endforeach()
