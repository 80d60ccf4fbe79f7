#!/usr/bin/env bash
# Every environment variable that the programs read is described in the
# ENVIRONMENT section of the manual pages (man/*.1) and of the Windows pages
# (windows/*.TXT). The variables are found in the programs' sources: every
# "QUORL_..." string literal, and the name passed to getenv, GetEnv or
# GetEnvironmentVariable, in code that is not a test, a fuzz target or a
# benchmark. A literal ending in "_" is a prefix (QUORL_DRIVE_ for
# QUORL_DRIVE_C, QUORL_DRIVE_D, ...): the page names the prefix.
# A variable read in a program's own folder (recorder/ for quorl,
# initialiser/ for quorlset, viewer/ for quorlview, reporter/ for quorlstat)
# must be on that program's own pages.
# Usage: man_pages_environment_test.sh SOURCE_DIR
set -euo pipefail
root=${1%/}
declare -A program_of=([recorder]=quorl [initialiser]=quorlset [viewer]=quorlview [reporter]=quorlstat)

# The variables named in the source files given, as "FILE VARIABLE" lines;
# comments left out.
variables_in() {
  awk '{
    sub(/(^|[ \t])\/\/.*$/, "")
    while (match($0, /"QUORL_[A-Z0-9_]*"|(getenv|GetEnv|GetEnvironmentVariable[AW]?)\([ \t]*L?"[A-Za-z_][A-Za-z0-9_]*"/)) {
      found = substr($0, RSTART, RLENGTH)
      $0 = substr($0, RSTART + RLENGTH)
      sub(/^[^"]*"/, "", found)
      sub(/"$/, "", found)
      print FILENAME, found
    }
  }' "$@"
}

# The ENVIRONMENT section of a page: from ".SH ENVIRONMENT" in a manual page,
# or from the heading line "ENVIRONMENT" in a plain-text page, to the next
# section.
environment_of() {
  case $1 in
    *.1) awk '/^\.SH/ { on = ($0 ~ /^\.SH "?ENVIRONMENT"?[[:space:]]*$/) } on' "$1" | sed 's/\\-/-/g' ;;
    *) awk '/^[A-Z][A-Z ]*[[:space:]]*$/ { on = ($0 ~ /^ENVIRONMENT[[:space:]]*$/) } on' "$1" ;;
  esac
}

# describes PAGE VARIABLE: true when the page's ENVIRONMENT section names it.
describes() {
  local pattern
  if [[ $2 == *_ ]]; then
    pattern="(^|[^A-Za-z0-9_])$2"
  else
    pattern="(^|[^A-Za-z0-9_])$2([^A-Za-z0-9_]|$)"
  fi
  [[ -f $1 ]] && environment_of "$1" | grep -qE -- "$pattern"
}

# describes_any VARIABLE PAGE...: true when one of the pages names it.
describes_any() {
  local variable=$1 page
  shift
  for page in "$@"; do
    if describes "$page" "$variable"; then return 0; fi
  done
  return 1
}

sources=()
while IFS= read -r -d '' file; do sources+=("$file"); done < <(
  find "$root" -mindepth 1 \( -name '.*' -o -path "$root/build" -o -path "$root/tests" \
    -o -path "$root/fuzz" -o -path "$root/bench" \) -prune -o \
    \( -name '*.cc' -o -name '*.h' \) ! -name '*_test.cc' -print0)
declare -A folders_of=()
while read -r file variable; do
  folder=${file#"$root"/}
  folder=${folder%%/*}
  [[ " ${folders_of[$variable]:-} " == *" $folder "* ]] || folders_of[$variable]+=" $folder"
done < <(variables_in "${sources[@]}")

if ((${#folders_of[@]} == 0)); then
  echo "no environment variable found in the sources under $root" >&2
  exit 1
fi

man_pages=("$root"/man/*.1)
windows_pages=()
if [[ -d $root/windows ]]; then windows_pages=("$root"/windows/*.TXT); fi

missing=0
complain() {
  echo "$1" >&2
  missing=1
}
for variable in $(printf '%s\n' "${!folders_of[@]}" | sort); do
  echo "$variable (read in${folders_of[$variable]})"
  describes_any "$variable" "${man_pages[@]}" ||
    complain "no manual page in man/ describes $variable under ENVIRONMENT"
  if ((${#windows_pages[@]} > 0)); then
    describes_any "$variable" "${windows_pages[@]}" ||
      complain "no Windows page in windows/ describes $variable under ENVIRONMENT"
  fi
  for folder in ${folders_of[$variable]}; do
    program=${program_of[$folder]:-}
    [[ -n $program ]] || continue
    describes "$root/man/$program.1" "$variable" ||
      complain "man/$program.1 does not describe $variable under ENVIRONMENT, which $program reads"
    if ((${#windows_pages[@]} > 0)); then
      describes "$root/windows/${program^^}.TXT" "$variable" ||
        complain "windows/${program^^}.TXT does not describe $variable under ENVIRONMENT, which $program reads"
    fi
  done
done
exit $missing
