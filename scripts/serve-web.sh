#!/usr/bin/env bash
# Serves the page built by scripts/build-web.sh (build-web/site/) on 127.0.0.1 for a
# local look, building it first when it is missing.
#   scripts/serve-web.sh [PORT]     (default 8080; 0 picks a free port)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
site="${WEB_SITE_DIR:-$root/build-web/site}"
[ -f "$site/index.html" ] || "$root/scripts/build-web.sh"
exec node "$root/scripts/serve-web.mjs" "$site" "${1:-8080}"
