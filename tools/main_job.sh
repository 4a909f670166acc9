#!/bin/bash
# The main job: install what is missing, build what the demo needs (panelhost
# and the two modules; the tests build in tools/test_all.sh), and show the
# modules at work on panelhost's built-in default. Each step says what it
# does and how long it took. A first run on a fresh machine takes some
# minutes (packages and a full build); later runs reuse the build.
set -euo pipefail
cd "$(dirname "$0")/.."

job_start=$SECONDS
# step TITLE COMMAND...: runs the command under a heading and prints its time.
step() {
  local title=$1
  shift
  local start=$SECONDS
  echo "== $title"
  "$@"
  echo "== $title: done in $((SECONDS - start)) s"
}

step "Installing missing Debian packages (tools/install_deps.sh)" bash tools/install_deps.sh
step "Configuring the release build (build/release)" cmake --preset release >/dev/null
step "Building panelhost and the native modules (release)" \
  cmake --build --preset release --target panelhost Velmar_Tavrin quadrant
if [[ -f tools/dist.sh ]]; then
  step "Building the 32-bit Windows modules, checking them, copying them to dist/" bash tools/dist.sh
fi
step "panelhost demo: each gauge driven, the panel drawn, the sortie flown into out/" build/release/bin/panelhost demo
echo "== main job done in $((SECONDS - job_start)) s"
