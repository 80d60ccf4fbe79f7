#!/usr/bin/env bash
# Every option that a program's --help names is described in its manual page.
# Usage: man_pages_test.sh PROGRAM MAN_PAGE
set -euo pipefail
program=$1
page=$2
# The page's text with the man language's escaped hyphens as plain ones.
text=$(sed 's/\\-/-/g' "$page")
options=$("$program" --help | grep -oE '(^|[ ,|[])--?[a-zA-Z][a-zA-Z0-9-]*' | sed 's/^[ ,|[]//' | sort -u)
if [[ -z $options ]]; then
  echo "no options found in $program --help" >&2
  exit 1
fi
missing=0
for option in $options; do
  if ! grep -qE -- "(^|[^a-zA-Z0-9-])$option([^a-zA-Z0-9-]|$)" <<<"$text"; then
    echo "$page does not describe $option from $(basename "$program") --help" >&2
    missing=1
  fi
done
exit $missing
