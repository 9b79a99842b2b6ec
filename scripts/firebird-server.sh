#!/usr/bin/env bash
# A private Firebird 3 server on loopback for the database tests.
#
#   scripts/firebird-server.sh start    start it; prints the export lines
#                                       the tests read (QUINVO_TEST_FB_*)
#   scripts/firebird-server.sh stop     stop it and remove its files
#   scripts/firebird-server.sh restart  kill it hard and start it again with
#                                       the same port and password (the
#                                       lost-connection test uses this)
#   scripts/firebird-server.sh status   exit 0 when it answers
#
# Installs nothing: the server comes from the firebird3.0-server package.
# It runs from its own root folder (own firebird.conf, security database
# and lock folder), so the system's configuration and SYSDBA password are
# never touched. The SYSDBA password is random per start and stays in the
# state folder (mode 600).
set -euo pipefail

state=${QUINVO_FB_SERVER_STATE:-${TMPDIR:-/tmp}/quinvo-fbserver-$(id -u)}
sys_root=/usr/lib/x86_64-linux-gnu/firebird/3.0
[[ -d $sys_root ]] || sys_root=$(dirname "$(readlink -f /usr/lib/*/firebird/3.0/firebird.msg 2>/dev/null | head -1)" 2>/dev/null || echo /nonexistent)
server_bin=/usr/sbin/firebird
security_src=/var/lib/firebird/3.0/system/security3.fdb
isql=$(command -v isql-fb || command -v isql || true)

die() { echo "firebird-server.sh: $*" >&2; exit 1; }

port_answers() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# alive and not a zombie (nobody may reap it in a container)
alive() {
  local st
  st=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
  [[ -n $st && $st != Z* ]]
}

running_pid() {
  [[ -f $state/pid ]] || return 1
  local pid
  pid=$(cat "$state/pid")
  [[ -n $pid ]] && alive "$pid" && echo "$pid"
}

free_port() {
  /usr/bin/python3 - <<'PY'
import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])
s.close()
PY
}

prepare_root() {
  local port=$1
  mkdir -p "$state/root" "$state/lock" "$state/tmp" "$state/data"
  chmod 700 "$state"
  for entry in "$sys_root"/*; do
    name=$(basename "$entry")
    case $name in firebird.conf|databases.conf|fbtrace.conf|intl) continue ;; esac
    ln -sfn "$entry" "$state/root/$name"
  done
  # the character sets load only from a real intl folder (a linked one
  # leaves every WIN125x charset undefined for remote attachments)
  mkdir -p "$state/root/intl"
  cp -L "$sys_root/intl/"* "$state/root/intl/"
  cat > "$state/root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $state/security3.fdb
ServerMode = Super
AuthServer = Srp
AuthClient = Srp
UserManager = Srp
WireCrypt = Enabled
DatabaseAccess = Full
CONF
  printf 'security.db = %s/security3.fdb\n' "$state" > "$state/root/databases.conf"
  : > "$state/root/fbtrace.conf"
}

launch() {
  local port=$1
  FIREBIRD="$state/root" FIREBIRD_LOCK="$state/lock" FIREBIRD_TMP="$state/tmp" \
    setsid "$server_bin" > "$state/server.log" 2>&1 < /dev/null &
  echo $! > "$state/pid"
  for _ in $(seq 1 100); do
    if port_answers "$port"; then return 0; fi
    running_pid > /dev/null || break
    sleep 0.1
  done
  cat "$state/server.log" >&2 || true
  die "the server did not start on port $port"
}

stop_server() {
  local signal=${1:-TERM} pid
  if pid=$(running_pid); then
    kill -"$signal" "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do
      alive "$pid" || break
      sleep 0.05
    done
    if alive "$pid"; then kill -KILL "$pid" 2>/dev/null || true; fi
  fi
  rm -f "$state/pid"
}

print_exports() {
  echo "export QUINVO_TEST_FB_HOST=127.0.0.1 QUINVO_TEST_FB_PORT=$(cat "$state/port")" \
       "QUINVO_TEST_FB_USER=SYSDBA QUINVO_TEST_FB_PASSWORD=$(cat "$state/password")" \
       "QUINVO_TEST_FB_REQUIRED=1 QUINVO_TEST_FB_DIR=$state/data" \
       "QUINVO_FB_SERVER_STATE=$state"
}

start() {
  [[ -x $server_bin ]] || die "$server_bin is missing (package firebird3.0-server)"
  [[ -f $security_src ]] || die "$security_src is missing (package firebird3.0-server)"
  [[ -n $isql ]] || die "isql-fb is missing (package firebird3.0-utils)"
  stop_server TERM
  rm -rf "$state"
  mkdir -p "$state"
  chmod 700 "$state"
  local port password
  port=$(free_port)
  password=$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
  [[ ${#password} -ge 12 ]] || die "could not make a password"
  prepare_root "$port"
  cp "$security_src" "$state/security3.fdb"
  chmod 600 "$state/security3.fdb"
  # set SYSDBA's password in the private security database (embedded access)
  printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$password" |
    FIREBIRD="$state/root" FIREBIRD_LOCK="$state/lock" FIREBIRD_TMP="$state/tmp" \
      "$isql" -q -user SYSDBA "$state/security3.fdb" > "$state/isql.log" 2>&1 ||
    { cat "$state/isql.log" >&2; die "could not set the SYSDBA password"; }
  echo "$port" > "$state/port"
  (umask 077; echo "$password" > "$state/password")
  launch "$port"
  print_exports
}

case ${1:-} in
  start)
    # When the server is installed but does not come up, the tests must fail
    # rather than skip: hand them a server that is required and unreachable.
    if ! ( start ); then
      if [[ -x $server_bin ]]; then
        echo "export QUINVO_TEST_FB_HOST=127.0.0.1 QUINVO_TEST_FB_PORT=1 QUINVO_TEST_FB_REQUIRED=1"
      fi
      exit 1
    fi
    ;;
  stop)
    stop_server TERM
    rm -rf "$state"
    ;;
  restart)
    [[ -f $state/port ]] || die "not started"
    stop_server KILL
    launch "$(cat "$state/port")"
    ;;
  kill)
    stop_server KILL
    ;;
  resume)
    [[ -f $state/port ]] || die "not started"
    running_pid > /dev/null || launch "$(cat "$state/port")"
    ;;
  status)
    [[ -f $state/port ]] && running_pid > /dev/null && port_answers "$(cat "$state/port")"
    ;;
  env)
    [[ -f $state/port ]] || die "not started"
    print_exports
    ;;
  *)
    echo "usage: $0 start|stop|restart|kill|resume|status|env" >&2
    exit 2
    ;;
esac
