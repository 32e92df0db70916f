#!/usr/bin/env bash
# Sets up, builds and starts Quillstead. Without a display it starts a virtual
# one (Xvfb) and says so.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display found; starting Quillstead under Xvfb (a virtual display)"
  exec xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- "$root/build/quillstead" "$@"
fi
exec "$root/build/quillstead" "$@"
