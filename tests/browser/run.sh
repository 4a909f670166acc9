#!/bin/bash
# The browser tests: installs Playwright from the lock file when it is missing
# or out of date, then runs the tests against Debian's Chromium.
#   run.sh PANELHOST MODULES_DIR SCREENSHOT_DIR
set -euo pipefail
cd "$(dirname "$0")"

if [[ ! -x /usr/bin/chromium ]]; then
  echo "browser tests: /usr/bin/chromium is missing (tools/install_deps.sh installs it)" >&2
  exit 1
fi
if ! command -v npm >/dev/null; then
  echo "browser tests: npm is missing (tools/install_deps.sh installs it)" >&2
  exit 1
fi
# Playwright's own browsers are never downloaded: the tests use Debian's.
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
wanted=$(node -p "require('./package-lock.json').packages['node_modules/playwright-core'].version")
have=$(node -p "require('./node_modules/playwright-core/package.json').version" 2>/dev/null || true)
if [[ "$wanted" != "$have" ]]; then
  npm ci --no-audit --no-fund --loglevel=error
fi

PANELHOST="$1" MODULES="$2" SCREENSHOTS="$3" node --test serve.test.mjs
