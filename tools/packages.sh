# shellcheck shell=bash
# Sourced by ./run and ./test: makes sure the Debian packages a build needs are there.
# As root, missing packages are installed (the package lists are updated once, and
# only when something is missing); otherwise they are named and the caller stops.

missing_packages() {
  local package
  for package in "$@"; do
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || echo "$package"
  done
}

require_packages() {
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "Not a Debian system: make sure these (or their equivalents) are installed: $*" >&2
    return 0
  fi
  local missing
  missing=$(missing_packages "$@" | tr '\n' ' ')
  missing=${missing% }
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are missing: $missing" >&2
    echo "Install them and run this again:" >&2
    echo "  sudo apt-get install $missing" >&2
    return 1
  fi
  # On standard error, as all that is said here: the caller's standard output
  # is its own (./run's is the program's).
  echo "Installing $missing" >&2
  export DEBIAN_FRONTEND=noninteractive
  # shellcheck disable=SC2086 # one word per package
  { apt-get update -q && apt-get install -y -q --no-install-recommends $missing; } >&2
}

# Ninja when it is there (it is optional), but never a different generator for a
# build directory that is already configured.
generator_for() {
  if [ ! -f "$1/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
    echo "-GNinja"
  fi
}
