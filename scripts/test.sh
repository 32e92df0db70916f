#!/usr/bin/env bash
# Sets up, builds and runs every test: native (CTest), front end (Vitest),
# browser (Playwright on Debian's Chromium) and the desktop program under Xvfb.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"

status=0
step() {
  local name="$1"; shift
  echo "=== $name"
  if "$@"; then echo "=== $name: passed"; else echo "=== $name: FAILED"; status=1; fi
}

# Native tests run inside a D-Bus session with an unlocked keyring, so the
# secure values meet a real Secret Service.
step "native tests" "$root/tests/native/with-keyring.sh" ctest --test-dir "$root/build" --output-on-failure -j4
step "fuzzing (bounded)" "$root/fuzz/run_records_fuzz.sh" "${QS_FUZZ_SECONDS:-30}" "$root" "$root/build-fuzz"
step "front-end unit tests" bash -c "cd '$root/web' && npx vitest run"
# A suite that stops answering fails on its own instead of holding the run.
suite_limit="${QS_SUITE_SECONDS:-1500}"
for suite in "$root"/web/tests/e2e/run-*.mjs; do
  [ -e "$suite" ] || continue
  step "browser: $(basename "$suite")" timeout --kill-after=30 "$suite_limit" node "$suite"
done
for suite in "$root"/tests/desktop/*.test.mjs; do
  [ -e "$suite" ] || continue
  step "desktop: $(basename "$suite")" timeout --kill-after=30 "$suite_limit" node --experimental-websocket "$suite"
done
exit $status
