#!/usr/bin/env bash
# Installs what building needs (Debian), builds a release build into build-package/
# and makes the Debian package there: build-package/varnolt_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake --workflow --preset package
ls build-package/varnolt_*.deb
