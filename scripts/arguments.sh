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
