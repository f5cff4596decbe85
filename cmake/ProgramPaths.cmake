# The paths that the programs' help texts and their manual pages name: the
# sample store, the bash completion and the manual pages themselves. For the
# package and `cmake --install` they are the installed ones; a build that is
# run where it is built and never installed (./run) names the source tree's
# sample store and completion and this build's filled-in manual pages, which
# `man` finds only by their paths.
#
# Each is set twice: as a shell word (quoted where the shell would split or
# expand it), for the help texts (generated/program_version.h), and as text
# for man macros (BASKET_..._ROFF), where a hyphen must be "\-" to stay a
# hyphen that can be copied into a shell, and a blank "\ ".
option(BASKET_RUN_IN_PLACE "Built to be run where it is built, never installed: the texts name the source tree's sample store and this build's manual pages" OFF)
set(BASKET_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/basketnavigator)

# `text` as one shell word.
function(basket_shell_word variable text)
  if(NOT text MATCHES "^[A-Za-z0-9_./+:@%=,-]+$")
    string(REPLACE "'" "'\\''" text "${text}")
    set(text "'${text}'")
  endif()
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# `text` for a man page: backslashes and hyphens escaped, and blanks that
# neither stretch nor break the line.
function(basket_roff_text variable text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REPLACE " " "\\ " text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

if(BASKET_RUN_IN_PLACE)
  basket_shell_word(BASKET_SAMPLE_STORE ${PROJECT_SOURCE_DIR}/data/Sample.DAT)
  basket_shell_word(BASKET_COMPLETION_FILE ${PROJECT_SOURCE_DIR}/completion/basketlist.bash)
  foreach(program basketnavigator basketlist)
    basket_shell_word(page ${PROJECT_BINARY_DIR}/man/${program}.1)
    set(BASKET_MANUAL_${program} "man -l ${page}")
  endforeach()
else()
  basket_shell_word(BASKET_SAMPLE_STORE ${CMAKE_INSTALL_FULL_DATADIR}/basketnavigator/Sample.DAT)
  basket_shell_word(BASKET_COMPLETION_FILE ${CMAKE_INSTALL_FULL_DATADIR}/bash-completion/completions/basketlist)
  foreach(program basketnavigator basketlist)
    set(BASKET_MANUAL_${program} "man ${program}")
  endforeach()
endif()
foreach(name SAMPLE_STORE COMPLETION_FILE MANUAL_basketnavigator MANUAL_basketlist)
  basket_roff_text(BASKET_${name}_ROFF "${BASKET_${name}}")
endforeach()

# The pages' SEE ALSO says how this build's pages are read, where `man NAME`
# does not find them; installed, it needs to say nothing (a comment line).
if(BASKET_RUN_IN_PLACE)
  set(BASKET_MANUAL_READING_ROFF
      ".PP\nThis build is run where it was made, not installed;\nits manual pages are read with\n.B ${BASKET_MANUAL_basketnavigator_ROFF}\nand\n.BR ${BASKET_MANUAL_basketlist_ROFF} .")
else()
  set(BASKET_MANUAL_READING_ROFF ".\\\" Installed: man finds these pages by their names.")
endif()

configure_file(${PROJECT_SOURCE_DIR}/src/program_version.h.in ${PROJECT_BINARY_DIR}/generated/program_version.h @ONLY)
