#!/usr/bin/env bash
# A private PostgreSQL cluster for the tests that need a database server.
#   test-server.sh start DIR   a new cluster in DIR/data on 127.0.0.1 and a free port, with the
#                              database "shop" owned by the login role "clerk"; the libpq
#                              connection string goes to DIR/conninfo
#   test-server.sh stop DIR    stops it and removes DIR
# PostgreSQL refuses to run as root, so as root the cluster runs as the user nobody, in a
# folder of its own under the temporary folder (DIR may lie where nobody cannot reach, such as
# inside a private temporary folder); DIR/cluster names that folder.
set -euo pipefail

command=${1:-}
dir=${2:-}
if [ -z "$command" ] || [ -z "$dir" ]; then
  echo "usage: $0 start|stop DIR" >&2
  exit 2
fi

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ]; then
  echo "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin): run scripts/setup.sh" >&2
  exit 1
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

# The folder holding the cluster's data, socket and logs.
cluster_dir() {
  if [ -f "$dir/cluster" ]; then cat "$dir/cluster"; else echo "$dir"; fi
}

stop_cluster() {
  local cluster
  cluster=$(cluster_dir)
  if [ -f "$cluster/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$cluster/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  [ "$cluster" = "$dir" ] || rm -rf "$cluster"
}

case "$command" in
  start)
    # A cluster left by a run that was killed is stopped first.
    stop_cluster
    rm -rf "$dir"
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    cluster=$dir
    if [ "$(id -u)" -eq 0 ]; then
      cluster=$(mktemp -d "${TMPDIR:-/tmp}/tavrix-test-server.XXXXXX")
      chown nobody "$cluster"
      echo "$cluster" >"$dir/cluster"
    fi
    as_owner "$bin/initdb" -D "$cluster/data" -U postgres --auth=trust --encoding=UTF8 \
      --locale=C.UTF-8 --no-sync >"$cluster/initdb.log" 2>&1 || { cat "$cluster/initdb.log" >&2; exit 1; }
    # Another build's tests may take the same port between the look and the start: a start
    # that fails is tried again on another port.
    started=""
    for _ in $(seq 1 20); do
      port=$((20000 + RANDOM % 40000))
      (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue
      if as_owner "$bin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 30 \
        -o "-p $port -c listen_addresses=127.0.0.1 -c unix_socket_directories='$cluster' -c fsync=off" \
        start >/dev/null 2>&1; then
        started=$port
        break
      fi
    done
    if [ -z "$started" ]; then
      echo "the test server did not start; its log:" >&2
      cat "$cluster/server.log" >&2 || true
      exit 1
    fi
    psql=("$bin/psql" -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$started" -U postgres)
    as_owner "${psql[@]}" -d postgres -c "CREATE ROLE clerk LOGIN" -c "CREATE DATABASE shop OWNER clerk"
    echo "host=127.0.0.1 port=$started dbname=shop user=clerk" >"$dir/conninfo"
    ;;
  stop)
    stop_cluster
    rm -rf "$dir"
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
