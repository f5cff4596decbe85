# Bash completion for basketlist and basketnavigator.
#
# The package installs this file where bash-completion looks for a command's
# completion, under both names (share/bash-completion/completions/basketlist
# and .../basketnavigator), so that it is loaded when either command is
# first completed. From a checkout: source completion/basketlist.bash
#
# basketlist completes its subcommands, its options (those the subcommand
# takes), the names of --format and --separator, folders for --dir, commands
# for --print-command, store names (the .DAT files of the current folder, or
# of the one --dir names on the line) where a store is wanted, and file
# names where a file is.

_basketlist_subcommands="sort show diff check import export add set rename remove normalize git-setup merge textconv"

# The options a subcommand takes, beside those every one takes.
_basketlist_options_of() {
  case $1 in
    sort) echo --format --include-ticked --print --print-command ;;
    show) echo --format --print --print-command ;;
    import) echo --replace --separator ;;
    export) echo --separator ;;
    normalize) echo --force ;;
  esac
}

# Whether the option takes the next word as its value.
_basketlist_takes_value() {
  case $1 in
    --format | --dir | --separator | --print-command) return 0 ;;
  esac
  return 1
}

# The store names in the folder that begin with the word: the .DAT files (the
# extension in any letter case) less their extension.
_basketlist_stores() {
  local folder=$1 word=$2 path name
  # A folder typed as ~/shopping reaches here with its tilde as it was typed.
  # shellcheck disable=SC2088
  [[ $folder == "~" || $folder == "~/"* ]] && folder=$HOME${folder:1}
  for path in "$folder"/*.[Dd][Aa][Tt]; do
    [[ -f $path ]] || continue
    name=${path##*/}
    name=${name%.*}
    [[ $name == "$word"* ]] && COMPREPLY+=("$name")
  done
}

_basketlist() {
  COMPREPLY=()
  local cur=${COMP_WORDS[COMP_CWORD]-} prev='' word
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  # "--format=c" reaches here as "--format" "=" "c" (or "=" alone).
  if [[ $cur == "=" ]]; then
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    cur=
  elif [[ $prev == "=" ]] && ((COMP_CWORD > 1)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi

  case $prev in
    --format)
      mapfile -t COMPREPLY < <(compgen -W "text markdown csv json html" -- "$cur")
      return
      ;;
    --separator)
      # By name: a semicolon would end the command line.
      mapfile -t COMPREPLY < <(compgen -W "comma semicolon tab" -- "$cur")
      return
      ;;
    --dir)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      return
      ;;
    --print-command)
      mapfile -t COMPREPLY < <(compgen -c -- "$cur")
      return
      ;;
  esac

  # The words before the cursor: the subcommand, its operands, --dir's value.
  local i subcommand='' folder=. operands=0 ended=
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ -z $ended && $word == "--" ]]; then
      ended=1
    elif [[ -z $ended && $word == -?* ]]; then
      if [[ $word == --dir && ${COMP_WORDS[i + 1]-} == "=" ]]; then
        folder=${COMP_WORDS[i + 2]-}
        ((i += 2))
      elif [[ $word == --dir ]]; then
        folder=${COMP_WORDS[i + 1]-}
        ((i++))
      elif _basketlist_takes_value "$word"; then
        [[ ${COMP_WORDS[i + 1]-} == "=" ]] && ((i++))
        ((i++))
      fi
    elif [[ $word == "=" ]]; then
      :
    elif [[ -z $subcommand ]]; then
      subcommand=$word
    else
      ((operands++))
      # After the store of an edit every word is an operand.
      case $subcommand in add | set | rename | remove) ended=1 ;; esac
    fi
    # After merge and textconv every word is an operand: git's file names.
    case $subcommand in merge | textconv) ended=1 ;; esac
  done

  if [[ -z $ended && $cur == -* ]]; then
    local options="--dir --help --version"
    if [[ -z $subcommand ]]; then
      options+=" --format --include-ticked --print --print-command --replace --separator --force"
    else
      options+=" $(_basketlist_options_of "$subcommand")"
    fi
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    return
  fi
  if [[ -z $subcommand ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$_basketlist_subcommands" -- "$cur")
    return
  fi

  local wanted=
  case $subcommand:$operands in
    sort:0 | show:0 | export:0 | normalize:0 | diff:[01] | check:* | import:0) wanted='store' ;;
    add:0 | set:0 | rename:0 | remove:0) wanted='store' ;;
    sort:1 | import:1 | merge:[0-3] | textconv:0) wanted='file' ;;
  esac
  case $wanted in
    store)
      compopt -o filenames 2>/dev/null
      _basketlist_stores "$folder" "$cur"
      ;;
    file)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      ;;
  esac
}

_basketnavigator() {
  mapfile -t COMPREPLY < <(compgen -W "--help --version" -- "${COMP_WORDS[COMP_CWORD]-}")
}

complete -F _basketlist basketlist
complete -F _basketnavigator basketnavigator
