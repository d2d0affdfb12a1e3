# Sourced by the install tests: the build folder from their first argument ($build), a
# scratch folder removed at exit ($work, readable by every user) and fail MESSAGE.
set -euo pipefail
build="$(cd "$1" && pwd)"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
work="$(mktemp -d)"
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
