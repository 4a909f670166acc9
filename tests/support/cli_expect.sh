# What the command-line tests share: a count of passed and failed checks,
# and what a command must exit with and print. Source it from a test script;
# expect_exit keeps the command's output in "$work" (the script's scratch
# folder), as out and err.
passed=0
failed=0

pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAILED: $1"; }

# expect_error NAME PATTERN COMMAND...: non-zero exit, stderr matches.
expect_error() {
  local name=$1 pattern=$2
  shift 2
  local err
  err=$("$@" 2>&1 >/dev/null)
  local status=$?
  if [[ $status -ne 0 && $err =~ $pattern ]]; then pass; else fail "$name (exit $status): $err"; fi
}

# expect_status NAME EXIT PATTERN COMMAND...: that exit status, stderr matches.
expect_status() {
  local name=$1 status=$2 pattern=$3
  shift 3
  local err
  err=$("$@" 2>&1 >/dev/null)
  local got=$?
  if [[ $got -eq $status && $err =~ $pattern ]]; then pass; else fail "$name (exit $got, expected $status): $err"; fi
}

# expect_exit NAME EXIT COMMAND...: that exit status; stdout and stderr kept
# in $work/out and $work/err for the checks that follow.
expect_exit() {
  local name=$1 want=$2
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  local status=$?
  if [[ $status -eq $want ]]; then pass; else fail "$name: exit $status, not $want: $(<"$work/err")"; fi
}

# The tally, last: exits non-zero if any check failed.
report() {
  echo "$passed passed, $failed failed"
  [[ $failed -eq 0 ]]
}
