#!/usr/bin/env bash
# Faults of the file system under the input file: a file-size limit, a full
# device, a read-only or immutable file, a read-only file system and a
# folder that does not exist. Each case checks the exit status, the error
# report and what the deck holds on disk afterwards.
#
#   fs_faults.sh PROGRAM CASE
# Exit status 0 passed, 1 failed, 77 skipped (the reason is printed).
set -u
program=$(realpath "$1")
case_name=$2
skip=77

work=$(mktemp -d "${TMPDIR:-/tmp}/pvtdeck-fs-XXXXXX")
chmod 755 "$work"
cleanup() {
  chattr -i "$work"/run/* 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/run"
failed=0

fail() {
  echo "FAILED: $case_name: $*" >&2
  failed=1
}

# A session of one feed with $2 conditions, writing the deck named $1.
answers() {
  printf '\n\n1\n%s\n1\n3\n1\n0\n1\n0\n1\n2\nC7\n1\n2.0\nFAULT INJECTION\n1\nSTREAM\n1.0\n60.0\n30.0\n10.0\n%s\n' "$1" "$2"
  local i
  for ((i = 0; i < $2; i++)); do printf '1\n%d.25\n150.5\n' $((1000 + i)); done
  printf '4\n'
}

# The report for error code $1, statement $2, unit $3 and message $4.
report() { printf '\r\nrun-time error F%s: %s(%s)\r\n- %s\r\n' "$1" "$2" "$3" "$4"; }

# Runs pvtdeck in $work/run with $work/answers on standard input; sets
# status and leaves standard error in $work/stderr.
run() {
  (cd "$work/run" && "$@" "$program" <"$work/answers" >/dev/null 2>"$work/stderr")
  status=$?
}

expect_status() { [ "$status" = "$1" ] || fail "exit status $status, expected $1"; }
expect_report() {
  report "$@" >"$work/expected_stderr"
  cmp -s "$work/expected_stderr" "$work/stderr" || fail "standard error is $(cat -v "$work/stderr"), expected $(cat -v "$work/expected_stderr")"
}
# The deck $1 must hold exactly the first $2 bytes of the reference deck.
expect_deck_prefix() {
  local size
  size=$(stat -c %s "$1" 2>/dev/null || echo missing)
  [ "$size" = "$2" ] || { fail "$1 has $size bytes, expected $2"; return; }
  cmp -s -n "$2" "$1" "$work/reference" || fail "$1 is not the beginning of the complete deck"
}

# The complete deck of $1 conditions, to compare against.
reference() {
  answers FAULT.DAT "$1" >"$work/answers"
  run
  [ "$status" = 0 ] || { echo "the session does not run: exit status $status" >&2; exit 1; }
  mv "$work/run/FAULT.DAT" "$work/reference"
  reference_size=$(stat -c %s "$work/reference")
}

can_mount() { [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; }

case "$case_name" in
  file-size-limit)
    # ulimit -f counts 512-byte blocks in POSIX mode (1024 otherwise).
    # 2,560 bytes allowed: the third block is cut short by the limit, so
    # the first two whole blocks stay and nothing of the third.
    reference 200
    run bash --posix -c 'ulimit -f 5 && exec "$0"'
    expect_status 1
    expect_report 6422 WRITE FAULT.DAT "no space left on device"
    expect_deck_prefix "$work/run/FAULT.DAT" 2048
    ;;
  file-size-limit-at-close)
    # Room for every whole block: the last, partly filled block fails at the
    # close of the exit.
    reference 200
    blocks=$((reference_size / 1024))
    run bash --posix -c "ulimit -f $((blocks * 2)) && exec \"\$0\""
    expect_status 1
    expect_report 6422 CLOSE FAULT.DAT "no space left on device"
    expect_deck_prefix "$work/run/FAULT.DAT" $((blocks * 1024))
    ;;
  full-device)
    can_mount || { echo "skipped: mounting a small file system needs root and a private mount namespace"; exit $skip; }
    reference 400
    # An 8 KiB file system: eight blocks fit, the ninth finds it full.
    unshare -m bash -c '
      mount -t tmpfs -o size=8k pvtdeck-full "$1/run" || exit 99
      cd "$1/run" && "$2" <"$1/answers" >/dev/null 2>"$1/stderr"
      echo $? >"$1/status"
      cp FAULT.DAT "$1/deck" 2>/dev/null
      exit 0' bash "$work" "$program" || { echo "skipped: tmpfs cannot be mounted here"; exit $skip; }
    status=$(cat "$work/status")
    expect_status 1
    expect_report 6422 WRITE FAULT.DAT "no space left on device"
    expect_deck_prefix "$work/deck" 8192
    ;;
  read-only-file)
    # An existing file that the user may read but not write: it opens, and
    # the first card fails; the old contents stay.
    answers RO.DAT 3 >"$work/answers"
    printf 'OLD CONTENTS\r\n' >"$work/run/RO.DAT"
    chmod 444 "$work/run/RO.DAT"
    if [ "$(id -u)" = 0 ]; then
      command -v setpriv >/dev/null || { echo "skipped: root without setpriv cannot test a read-only file"; exit $skip; }
      chmod 777 "$work/run"
      run setpriv --reuid=65534 --regid=65534 --clear-groups
    else
      run
    fi
    expect_status 1
    expect_report 6421 WRITE RO.DAT "file read-only or locked against writing"
    [ "$(cat "$work/run/RO.DAT")" = $'OLD CONTENTS\r' ] || fail "RO.DAT was changed"
    ;;
  immutable-file)
    answers IMM.DAT 3 >"$work/answers"
    printf 'OLD CONTENTS\r\n' >"$work/run/IMM.DAT"
    chattr +i "$work/run/IMM.DAT" 2>/dev/null || { echo "skipped: chattr +i is refused here (needs root and a file system with the flag)"; exit $skip; }
    run
    chattr -i "$work/run/IMM.DAT"
    expect_status 1
    expect_report 6421 WRITE IMM.DAT "file read-only or locked against writing"
    [ "$(cat "$work/run/IMM.DAT")" = $'OLD CONTENTS\r' ] || fail "IMM.DAT was changed"
    ;;
  read-only-file-system)
    can_mount || { echo "skipped: mounting a file system needs root and a private mount namespace"; exit $skip; }
    # An existing file opens for reading only and fails at its first card;
    # a new name cannot be created at all.
    for name in OLD.DAT NEW.DAT; do
      answers "$name" 3 >"$work/answers"
      unshare -m bash -c '
        mount -t tmpfs -o size=64k pvtdeck-ro "$1/run" || exit 99
        printf "OLD CONTENTS\r\n" >"$1/run/OLD.DAT"
        mount -o remount,ro "$1/run" || exit 99
        cd "$1/run" && "$2" <"$1/answers" >/dev/null 2>"$1/stderr"
        echo $? >"$1/status"
        cat OLD.DAT >"$1/old"
        ls >"$1/listing"
        exit 0' bash "$work" "$program" || { echo "skipped: tmpfs cannot be mounted here"; exit $skip; }
      status=$(cat "$work/status")
      expect_status 1
      if [ "$name" = OLD.DAT ]; then
        expect_report 6421 WRITE OLD.DAT "file read-only or locked against writing"
        [ "$(cat "$work/old")" = $'OLD CONTENTS\r' ] || fail "OLD.DAT was changed"
      else
        expect_report 6414 OPEN NEW.DAT "access not allowed"
        [ "$(cat "$work/listing")" = OLD.DAT ] || fail "NEW.DAT appeared"
      fi
    done
    ;;
  missing-folder)
    answers NOPE/DECK.DAT 3 >"$work/answers"
    run
    expect_status 1
    expect_report 6416 OPEN NOPE/DECK.DAT "file not found"
    [ -z "$(ls "$work/run")" ] || fail "something was created: $(ls "$work/run")"
    ;;
  *)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
[ "$failed" = 0 ] && echo "$case_name: passed"
exit "$failed"
