# Shared steps of the scripts: package installation and the build.
# Sourced, not run.

KVO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KVO_BUILD=${KVO_BUILD:-$KVO_ROOT/build}

KVO_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config clang-format
  qt6-base-dev libgl-dev libqt6sql6-ibase
  firebird3.0-server-core firebird3.0-utils firebird3.0-server
  libxlsxwriter-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils python3-xlwt zlib1g-dev fonts-dejavu-core qt6-translations-l10n
)

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the Debian packages that are missing.
install_packages() {
  local missing=()
  for p in "${KVO_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "== installing: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Configures $KVO_BUILD. Extra arguments go to cmake.
configure() {
  cmake -S "$KVO_ROOT" -B "$KVO_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=${KVO_BUILD_TYPE:-RelWithDebInfo} "$@"
}

# Builds the given targets (all when none is given).
build() {
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$KVO_BUILD" --parallel "$(nproc)" "${targets[@]}"
}
