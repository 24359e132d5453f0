# The count of a GoogleTest log, shared by the scripts that run the Windows tests.
# Source it, then:
#
#   vg_gtest_count LOG STATUS   # sets vg_passed and vg_failed for the log of a test program
#                               # that ended with STATUS
#
# A program that crashed or timed out before GoogleTest could report a failure counts as one
# failed test, so that a run that said nothing is never taken for a good one.

vg_gtest_count() {
    local log="$1" status="$2"
    vg_passed=$(grep -c '^\[       OK \]' "$log")
    vg_failed=$(grep -cE '^\[  FAILED  \] .*\([0-9]+ ms\)$' "$log")
    if [ "$status" -ne 0 ] && [ "$vg_failed" -eq 0 ]; then
        echo "test program ended with status $status ($log)" >&2
        vg_failed=1
    fi
}
