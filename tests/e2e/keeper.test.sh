#!/usr/bin/env bash
# A keeper process that is killed is replaced at once: TARNO reaps it, starts a new one and says so
# in one line; the new one frees the keyboard and the mouse of a TARNO stopped while armed.
# shellcheck source=tests/e2e/lib.sh
# SPDX-License-Identifier: MIT
source "$(dirname "$0")/lib.sh"

keeper_of() { pgrep -P "$1" -x tarno-keeper; }
said_replaced() { grep -q "the keeper process $1 ended (killed by signal 9); a new one ([0-9]*) watches again" "$WORK/tarno.err"; }
reaped() { [ -z "$(ps -o stat= -p "$1" 2>/dev/null)" ]; }

start_xvfb 1280x800
openbox_window_and_tarno
first=$(keeper_of "$TARNO_PID") || fail "TARNO has no keeper"
kill -KILL "$first"
wait_until "$WAIT" said_replaced "$first" || fail "the killed keeper was not replaced: $(cat "$WORK/tarno.err")"
wait_until "$WAIT" reaped "$first" || fail "the killed keeper was left a zombie"
second=$(keeper_of "$TARNO_PID") || fail "no new keeper runs"
grep -q "a new one ($second)" "$WORK/tarno.err" || fail "the line names another keeper than $second"
[ "$(grep -c keeper "$WORK/tarno.err")" -eq 1 ] || fail "not one line: $(cat "$WORK/tarno.err")"

# The new keeper does the first one's work.
arm A
kill -STOP "$TARNO_PID"
wait_until "$WAIT" is_more A ungrab 0 || fail "a stopped TARNO kept the grab under the new keeper"
kill -CONT "$TARNO_PID"
wait_until "$WAIT" tarno_gone || fail "TARNO went on without its connection"
echo "keeper replaced: ok"
