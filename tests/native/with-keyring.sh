#!/bin/sh
# Runs a command inside a private D-Bus session with a fresh, unlocked
# keyring, so the secure-value tests meet a real Secret Service without
# touching the user's own keyring.
#   tests/native/with-keyring.sh ctest --test-dir build
set -eu
if [ "$#" -eq 0 ]; then
    echo "usage: $0 command [args...]" >&2
    exit 2
fi
exec dbus-run-session -- sh -eu -c '
    keyring_home=$(mktemp -d)
    trap "rm -rf \"$keyring_home\"" EXIT
    export HOME="$keyring_home" XDG_DATA_HOME="$keyring_home/.local/share" XDG_RUNTIME_DIR="$keyring_home/run"
    mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    # The password on standard input creates and unlocks the login keyring,
    # which becomes the default collection; nothing ever prompts.
    printf "quillstead-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    "$@"
' with-keyring "$@"
