#!/usr/bin/env bash
# The two commands on a machine that has nothing: makes a minimal Debian 12 tree
# (`mmdebstrap --variant=minbase bookworm` with only git and ca-certificates added), clones
# the current commit into it (HEAD as committed, not the work tree's changes) and runs, as
# root inside it, `CI=true ./test` and then `./play --headless --script` on a one-line
# script; prints both results and the time each took. Exit 0 when both passed.
#
#   sudo tools/fresh_machine.sh [FOLDER]
#
# FOLDER (new or empty) keeps the tree for a look afterwards (`chroot FOLDER bash`);
# without it the tree goes in a temporary folder under /var/tmp, removed at the end. Needs
# root (mmdebstrap, chroot, mounts), several GiB of disk and the package registries (Debian,
# npm): the machine's certificate authorities and its proxy settings (http_proxy,
# https_proxy, no_proxy, apt's Acquire::*::Proxy, npm's registry, proxy and cafile) are
# carried into the tree. ONESTROKE_JOBS is passed through. It takes many minutes (the
# browser libraries are built from Debian's sources inside the tree), so it is not part
# of the checked run; run it whenever the package lists, the build's required programs
# or the set-up change.
set -euo pipefail

tree=""
keep=no
mounts=()
apt_options=()
proxy_env=()

die() {
  echo "fresh_machine: $*" >&2
  exit 1
}

# Every process still running inside the tree (a browser or a virtual display a failed
# test left behind) ends before its mounts go; then the mounts, newest first. The tree is
# removed only when nothing is mounted under it any more, so a stuck mount never takes the
# machine's /dev or /proc with it.
cleanup() {
  local status=$? pid i
  if [ -n "$tree" ]; then
    for pid in /proc/[0-9]*; do
      if [ "$(readlink "$pid/root" 2>/dev/null)" = "$tree" ]; then
        kill -KILL "${pid#/proc/}" 2>/dev/null || true
      fi
    done
  fi
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" 2>/dev/null ||
      echo "fresh_machine: could not unmount ${mounts[i]}" >&2
  done
  if [ -n "$tree" ] && [ "$keep" = no ]; then
    if grep -q " $tree/" /proc/self/mountinfo; then
      echo "fresh_machine: something is still mounted under $tree; left in place" >&2
    else
      rm -rf --one-file-system "$tree"
    fi
  fi
  exit "$status"
}

mount_in_tree() { # mount_in_tree WHERE MOUNT-ARGUMENTS...
  local where="$tree$1"
  shift
  mkdir -p "$where"
  mount "$@" "$where" || die "could not mount $where"
  mounts+=("$where")
}

minutes() {
  printf '%d min %02d s' $(($1 / 60)) $(($1 % 60))
}

# A login's environment, not this shell's: nothing of this machine's PATH, tools or
# locale; the proxy variables and ONESTROKE_JOBS come along.
run_in_tree() { # run_in_tree COMMAND
  chroot "$tree" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root USER=root LOGNAME=root SHELL=/bin/bash CI=true ${ONESTROKE_JOBS:+ONESTROKE_JOBS=$ONESTROKE_JOBS} \
    "${proxy_env[@]}" /bin/bash -c "cd /root/onestroke && $1" </dev/null
}

# What the tree needs to reach the registries as this machine does: its certificate
# authorities, its name server, apt's proxy settings and npm's registry settings.
carry_in_settings() {
  if [ ${#apt_options[@]} -gt 0 ]; then
    printf '%s;\n' "${apt_options[@]}" >"$tree/etc/apt/apt.conf.d/80proxy"
  fi
  if [ -d /usr/local/share/ca-certificates ]; then
    cp -a /usr/local/share/ca-certificates/. "$tree/usr/local/share/ca-certificates/"
  fi
  cp -a /etc/ssl/certs/. "$tree/etc/ssl/certs/"
  cp -L /etc/resolv.conf "$tree/etc/resolv.conf"
  if [ ! -f "$tree/etc/hosts" ]; then
    printf '127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' >"$tree/etc/hosts"
  fi
  if command -v npm >/dev/null 2>&1; then
    local key value npmrc="$tree/root/.npmrc"
    : >"$npmrc"
    for key in registry proxy https-proxy noproxy cafile; do
      value=$(npm config get "$key" 2>/dev/null || true)
      case "$value" in "" | null | undefined) continue ;; esac
      # A certificate file only where the tree has the same one.
      if [ "$key" = cafile ] && [ ! -f "$tree$value" ]; then continue; fi
      printf '%s=%s\n' "$key" "$value" >>"$npmrc"
    done
  fi
}

# The whole run is one function, read in full before it starts, so an edit of this file
# while it runs (it runs for long) cannot change what the running one does.
main() {
  [ "$(id -u)" -eq 0 ] || die "needs root (mmdebstrap, chroot and mounts): sudo $0 $*"
  [ $# -le 1 ] || die "usage: $0 [FOLDER]"
  local source_dir head start line name command result status=0 results=()
  source_dir="$(cd "$(dirname "$0")/.." && pwd)"
  head=$(git -C "$source_dir" rev-parse HEAD) || die "$source_dir is not a git checkout"

  if ! command -v mmdebstrap >/dev/null 2>&1; then
    echo "fresh_machine: installing mmdebstrap"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq || die "apt-get update failed"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap >/dev/null ||
      die "could not install mmdebstrap"
  fi

  trap cleanup EXIT
  trap 'echo "fresh_machine: interrupted" >&2; exit 130' INT
  trap 'echo "fresh_machine: stopped" >&2; exit 143' TERM
  if [ $# -eq 1 ]; then
    mkdir -p "$1"
    [ -z "$(ls -A "$1")" ] || die "$1 is not empty"
    tree="$(cd "$1" && pwd -P)"
    keep=yes
  else
    tree=$(mktemp -d /var/tmp/onestroke-fresh.XXXXXX)
    tree="$(cd "$tree" && pwd -P)"
  fi
  [ "$tree" != / ] || die "the tree cannot be /"

  # (apt-config dump shows a parent left empty when only a per-host setting is made.)
  while IFS= read -r line; do
    apt_options+=("${line%;}")
  done < <(apt-config dump 2>/dev/null | grep -E '^Acquire::[A-Za-z]+::Proxy(::[^ ]+)? ' | grep -v ' "";$' || true)
  for name in http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY; do
    if [ -n "${!name:-}" ]; then proxy_env+=("$name=${!name}"); fi
  done

  echo "fresh_machine: commit $head"
  echo "fresh_machine: making a minimal Debian 12 tree in $tree"
  start=$(date +%s)
  local aptopt_args=()
  for line in "${apt_options[@]}"; do
    aptopt_args+=("--aptopt=$line")
  done
  mmdebstrap --quiet --variant=minbase --include=git,ca-certificates "${aptopt_args[@]}" bookworm "$tree" ||
    die "mmdebstrap failed"
  echo "fresh_machine: tree made in $(minutes $(($(date +%s) - start)))"
  carry_in_settings

  # The repository as a new user gets it: a clean clone of the commit.
  git clone --quiet --no-checkout "$source_dir" "$tree/root/onestroke"
  git -C "$tree/root/onestroke" fetch --quiet "$source_dir" "$head"
  git -C "$tree/root/onestroke" checkout --quiet --detach "$head"
  printf 'wait 1\n' >"$tree/root/one-line.txt"

  mount_in_tree /proc -t proc proc
  mount_in_tree /sys -t sysfs sysfs
  mount_in_tree /dev --bind /dev
  mount_in_tree /dev/pts -t devpts -o newinstance,ptmxmode=0666 devpts
  mount_in_tree /dev/shm -t tmpfs -o mode=1777,nosuid,nodev shm

  for command in "./test" "./play --headless --script /root/one-line.txt"; do
    echo "fresh_machine: CI=true $command"
    start=$(date +%s)
    # In the background and waited for, so that a signal to this script is heard at once
    # (and its clean-up ends what runs in the tree), not after the command.
    run_in_tree "$command" &
    if wait $!; then result=passed; else result="FAILED (exit $?)" status=1; fi
    results+=("$(printf '%-55s %-16s %s' "CI=true $command" "$result" "$(minutes $(($(date +%s) - start)))")")
  done

  echo
  echo "fresh_machine: commit $head in a mmdebstrap --variant=minbase bookworm tree (git, ca-certificates added)"
  printf '  %s\n' "${results[@]}"
  if [ "$keep" = yes ]; then echo "fresh_machine: the tree stays in $tree"; fi
  return "$status"
}

main "$@"
