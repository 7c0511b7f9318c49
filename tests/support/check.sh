# Shell tests' one assertion, sourced by tests/end_to_end/ and tests/package/:
# check NAME EXPECTED ACTUAL prints ok or FAILED and counts it in passes or
# failures.
passes=0
failures=0
check() {
  if [ "$2" == "$3" ]; then
    echo "ok: $1"
    passes=$((passes + 1))
  else
    echo "FAILED: $1: expected '$2', got '$3'"
    failures=$((failures + 1))
  fi
}
