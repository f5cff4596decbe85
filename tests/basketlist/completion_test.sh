#!/usr/bin/env bash
# The bash completion script, sourced in a bash of its own as a user sources
# it from a checkout: what it registers (complete -p) and the words it
# offers (computed with compgen) for a table of command lines, in a folder
# of store files and another one named with --dir.
set -u
script=$(realpath "$1") || exit 1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/here/lists" "$scratch/here/Folder.DAT" "$scratch/stores"
touch "$scratch/here/Sample.DAT" "$scratch/here/corner.dat" "$scratch/here/notes.txt" \
  "$scratch/stores/Deli.DAT" "$scratch/stores/Depot.Dat"
cd "$scratch/here" || exit 1
# shellcheck source=/dev/null
source "$script" || exit 1
failed=0

for command in basketlist basketnavigator; do
  registered=$(complete -p "$command" 2>&1)
  if [[ $registered != "complete -F _$command $command" ]]; then
    echo "FAIL: complete -p $command gives: $registered"
    failed=1
  fi
done

# The words offered for the line, the last word being the one completed, in
# sorted order, one space between them.
offered() {
  local -a COMP_WORDS=("$@") COMPREPLY=()
  local COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) function
  function=$(complete -p "$1" 2>/dev/null | sed -n 's/^complete -F \([^ ]*\) .*/\1/p')
  [[ -n $function ]] && "$function"
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}

# expected | the line's words, split where bash splits them ("=" is a word of its own)
while IFS='|' read -r expected line; do
  [[ -z $line ]] && continue
  read -ra words <<<"$line"
  [[ $line == *" " ]] && words+=("")
  got=$(offered "${words[@]}")
  if [[ $got != "$expected" ]]; then
    echo "FAIL: '$line': expected '$expected', got '$got'"
    failed=1
  fi
done <<'CASES'
sort|basketlist so
set show sort|basketlist s
normalize|basketlist n
add check diff export git-setup import merge normalize remove rename set show sort textconv|basketlist 
merge|basketlist m
git-setup|basketlist g
--format|basketlist sort --f
--print --print-command|basketlist show --pr
--include-ticked|basketlist sort --i
|basketlist show --i
--force|basketlist normalize --f
--replace|basketlist import --r
--dir --help --version|basketlist diff --
--dir --force --format --help --include-ticked --print --print-command --replace --separator --version|basketlist --
markdown|basketlist sort --format m
csv|basketlist sort --format = c
csv html json markdown text|basketlist show --format = 
comma semicolon tab|basketlist export --separator 
tab|basketlist import --separator = t
Sample corner|basketlist show 
Sample|basketlist show S
Sample corner|basketlist diff Sample 
Sample corner|basketlist check Sample corner 
Sample corner|basketlist show --print --print-command lp 
Sample corner|basketlist add 
Deli Depot|basketlist --dir ../stores show D
Deli|basketlist show --dir = ../stores Del
Depot|basketlist sort --format csv --dir ../stores Dep
notes.txt|basketlist sort Sample no
notes.txt|basketlist textconv no
notes.txt|basketlist merge .base .ours no
|basketlist merge --
|basketlist git-setup 
lists|basketlist import Sample li
Folder.DAT lists|basketlist --dir 
|basketlist show Sample 
|basketlist set Sample -
|basketlist rename Sample Milk --
--help --version|basketnavigator --
CASES

[[ $failed == 0 ]] && echo "All completions as expected."
exit $failed
