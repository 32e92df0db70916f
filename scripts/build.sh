#!/usr/bin/env bash
# Builds the front end and the native program into build/ (release).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_type="${QS_BUILD_TYPE:-RelWithDebInfo}"
(cd "$root/web" && npm run build --silent)
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
cmake --build "$root/build"
