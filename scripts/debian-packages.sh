# Sourced by the install scripts: finds which Debian packages are missing
# and installs those, as root or through sudo, without asking.

# Prints the packages of the arguments that are not installed, one a line.
missingPackages() {
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      echo "$p"
    fi
  done
}

# Installs the packages named (none: nothing to do).
installPackages() {
  [ $# -gt 0 ] || return 0
  echo "Installing: $*"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "$@" </dev/null
}
