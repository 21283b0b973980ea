#!/usr/bin/env bash
# Installs what is needed, builds TARNO and plays the sample session on the simulated desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh
build/bin/tarno-scenario resources/sample.scenario
