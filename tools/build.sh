#!/usr/bin/env bash
# Configures and builds TARNO into build/, with its tests (every program lands in build/bin/).
# SPDX-License-Identifier: MIT
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNO_TESTS=ON "$@" >/dev/null
cmake --build build
