# Sourced by the scripts: the settings every step of a build, a test run or
# the program shares.
#
# $TORVANE_JOBS bounds every parallel step (compiles, tests, the sample-file
# workers); it defaults to the cores this process may use.
export TORVANE_JOBS="${TORVANE_JOBS:-$(nproc)}"

# Qt wants a private runtime folder; a shell without a login session (a
# container, CI, ssh without PAM) has none, and every Qt program would warn.
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
  XDG_RUNTIME_DIR="${TMPDIR:-/tmp}/torvane-runtime-$(id -u)"
  mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
  chmod 0700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
fi
