#!/usr/bin/env bash
# Builds Tamsel and runs it on the simulated Mac. Without a display it runs under Xvfb, where
# nothing can be seen; tools/tamsel-shot makes pictures instead. Its build folder, build-run,
# is its own: scripts/test.sh builds in build with another build type, and one folder shared
# between the two would be built afresh at every switch.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-run -j "$(nproc)" --target tamsel
# Qt keeps its runtime files in the session's private folder; where the session names none (root
# in a container, a login without a session manager) it would warn at every start and make one
# of its own. This one is private too: the user's alone (0700), inside the build folder.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$PWD/build-run/runtime"
  mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
  chmod 0700 "$XDG_RUNTIME_DIR"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display; starting tamsel under Xvfb" >&2
  exec xvfb-run -a -s "-screen 0 4096x1536x24" ./build-run/tamsel
fi
exec ./build-run/tamsel
