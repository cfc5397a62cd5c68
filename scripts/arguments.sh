# What the scripts share about how they are called, sourced by each of them
# once it has set `script` (its name) and `usage` (its usage line). A script
# reads its arguments and variables before it sets anything up or builds, so
# that a wrong call touches nothing.

# misused MESSAGE: says what is wrong with the call and how to call the
# script, on standard error; exits with 2.
misused() {
  echo "$script: $1" >&2
  echo "$usage" >&2
  exit 2
}

# require_count VARIABLE UNIT VALUE: a wrong call unless VALUE, what the
# environment variable VARIABLE asks for, is a whole number above 0.
require_count() {
  [[ "$3" =~ ^[1-9][0-9]*$ ]] || misused "$1 must be a whole number of $2 above 0, not '$3'"
}

# read_jobs: sets jobs, how many build (and test) jobs run at once:
# PELLAMOR_JOBS, or the number of processors that the script may use.
read_jobs() {
  jobs=${PELLAMOR_JOBS:-$(nproc)}
  require_count PELLAMOR_JOBS jobs "$jobs"
}

# read_names KIND KNOWN NAME...: sets names to the NAMEs, or to every KNOWN
# name when none is given; a NAME that is not KNOWN (a space-separated list)
# is a wrong call that lists them.
read_names() {
  local kind=$1 known=$2
  shift 2
  names=("$@")
  [ ${#names[@]} -gt 0 ] || read -ra names <<<"$known"
  local name
  for name in "${names[@]}"; do
    [[ " $known " == *" $name "* ]] || misused "unknown $kind $name (the ${kind}s: $known)"
  done
}

# read_company_file [NAME]: sets company to the absolute path of the company
# file that the call names (NAME, else $PELLAMOR_COMPANY_FILE), else of the
# sample company in the data folder, and named to true when the call named
# one. An empty NAME, a folder, a file in a folder that is not there, or a
# file there that is empty or no SQLite database (the company file's form)
# is a wrong call.
read_company_file() {
  local chosen=${PELLAMOR_COMPANY_FILE:-}
  if [ $# -gt 0 ]; then
    [ -n "$1" ] || misused "the COMPANY-FILE is empty"
    chosen=$1
  fi
  named=false
  [ -z "$chosen" ] || named=true
  # A relative path names a file where the script was called from, not in the tree.
  company=$(realpath -m -- "${chosen:-${XDG_DATA_HOME:-$HOME/.local/share}/pellamor/sample-company.fww}")
  [ ! -d "$company" ] || misused "$company is a folder, not a company file"
  if [ -f "$company" ]; then
    [ -s "$company" ] || misused "$company is empty, not a company file"
    [ "$(head -c 15 -- "$company" | tr -d '\0')" = "SQLite format 3" ] ||
      misused "$company is not a company file (a company file is a SQLite database)"
  fi
  $named || return 0
  [ -d "$(dirname "$company")" ] || misused "no folder $(dirname "$company") for the company file $company"
}
