#!/usr/bin/env bash
# Checks that the documents of a checkout lead somewhere: every path the README
# names (a link, a picture, or a word with a "/" in its code: `./run`,
# `build/release/bin/`) exists in the checkout, which is meant to hold the build
# that ./run makes; and every link of the documents in docs/ resolves, with the
# heading its "#..." names. Paths from the root ("/usr/share/...", installed
# ones), "~/...", addresses ("http://...") and patterns ("*.deb") are not
# looked for. Says what it found missing and exits 1, or says how many paths
# it checked.
#   tools/check-document-paths.sh CHECKOUT
set -uo pipefail
checkout=${1:?usage: $0 CHECKOUT}
missing=0
checked=0

# The text of every code span and code block of a Markdown file, a paragraph
# at a time, so that a span broken over two lines is read whole.
code_of() {
  awk '
    function flush() {
      text = paragraph
      while (match(text, /`[^`]+`/)) {
        print substr(text, RSTART + 1, RLENGTH - 2)
        text = substr(text, RSTART + RLENGTH)
      }
      paragraph = ""
    }
    /^[[:space:]]*```/ { flush(); fenced = !fenced; next }
    fenced { print; next }
    /^[[:space:]]*$/ { flush(); next }
    { paragraph = paragraph " " $0 }
    END { flush() }
  ' "$1"
}

# The words of that code which are relative paths.
paths_in_code() {
  code_of "$1" | tr -s ' \t' '\n\n' | grep -E '^[A-Za-z0-9_.+-]*/[A-Za-z0-9_./+-]*$' | grep -v '^/'
}

# The targets of the file's links and pictures, but addresses.
link_targets() {
  grep -oE '\]\([^) ]+\)|src="[^"]+"' "$1" | sed -E 's/^\]\((.*)\)$/\1/; s/^src="(.*)"$/\1/' |
    grep -vE '^[a-z][a-z0-9+.-]*:'
}

# GitHub's name for a heading: small letters, blanks as hyphens, no punctuation.
heading_anchors() {
  sed -nE 's/^#+ +//p' "$1" | tr '[:upper:]' '[:lower:]' | sed -E 's/[^a-z0-9 _-]//g; s/ /-/g'
}

report_missing() {  # document, what
  echo "$1: $2"
  missing=$((missing + 1))
}

check_target() {  # document, target (relative to the document's folder)
  local document=$1 target=$2 file anchor
  file=${target%%#*}
  anchor=
  [[ $target == *"#"* ]] && anchor=${target#*#}
  [ -n "$file" ] || file=$(basename "$document")
  checked=$((checked + 1))
  if [ ! -e "$(dirname "$document")/$file" ]; then
    report_missing "$document" "no $target"
  elif [ -n "$anchor" ] && ! heading_anchors "$(dirname "$document")/$file" | grep -qxF -- "$anchor"; then
    report_missing "$document" "no heading #$anchor in $file"
  fi
}

readme=$checkout/README.md
while read -r path; do
  check_target "$readme" "$path"
done < <(paths_in_code "$readme"; link_targets "$readme")
for document in "$checkout"/docs/*.md; do
  [ -e "$document" ] || continue
  while read -r target; do
    check_target "$document" "$target"
  done < <(link_targets "$document")
done

if [ $missing -ne 0 ]; then
  echo "$missing of the $checked paths the documents name lead nowhere"
  exit 1
fi
echo "All $checked paths the documents name are there"
