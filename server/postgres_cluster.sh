#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the server's tests and the load tool: Debian's
# postgresql binaries, the data and the socket in DIR, listening on a free loopback port.
#   postgres_cluster.sh start DIR   initdb, start; writes the connection string to DIR/url
#   postgres_cluster.sh stop DIR    stop at once and remove DIR
#   postgres_cluster.sh halt DIR    stop at once, keeping the data (the database "gone")
#   postgres_cluster.sh resume DIR  start a halted cluster again on its port
# PostgreSQL refuses to run as root: as root it runs as the "postgres" user of the package.
set -euo pipefail
cmd=${1:?start or stop} dir=${2:?folder}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
[ -x "$bin/initdb" ] || { echo "postgres_cluster: Debian's postgresql is not installed (./dev build installs it)" >&2; exit 1; }
as=()
if [ "$(id -u)" -eq 0 ]; then as=(runuser -u postgres --); fi
# Where the data and the socket live: DIR itself, or, when the postgres user cannot reach
# DIR (a checkout under /root), a private folder under /tmp named in DIR/home.
home() { if [ -f "$dir/home" ]; then cat "$dir/home"; else echo "$dir"; fi; }

case "$cmd" in
  start)
    "$0" stop "$dir" 2>/dev/null || true
    mkdir -p "$dir"
    if [ ${#as[@]} -gt 0 ]; then
      chown postgres "$dir"
      if ! "${as[@]}" test -w "$dir"; then
        h=$(mktemp -d /tmp/velmora-postgres.XXXXXX)
        chown postgres "$h"
        echo "$h" >"$dir/home"
      fi
    fi
    h=$(home)
    "${as[@]}" "$bin/initdb" -D "$h/data" -U velmora --auth=trust -E UTF8 --no-instructions >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    for attempt in $(seq 1 20); do
      port=$((20000 + (RANDOM * 32768 + RANDOM) % 30000))
      if "${as[@]}" "$bin/pg_ctl" -D "$h/data" -l "$h/server.log" -w -t 30 \
           -o "-p $port -k $h -c listen_addresses=127.0.0.1 -c max_connections=200 -c shared_buffers=32MB" \
           start >/dev/null 2>&1; then
        "${as[@]}" "$bin/createdb" -h 127.0.0.1 -p "$port" -U velmora velmora
        echo "postgresql://velmora@127.0.0.1:$port/velmora" >"$dir/url.tmp"
        mv "$dir/url.tmp" "$dir/url"
        echo "postgres_cluster: $(cat "$dir/url")"
        exit 0
      fi
    done
    echo "postgres_cluster: could not start (see $h/server.log)" >&2
    tail -5 "$h/server.log" >&2 || true
    exit 1
    ;;
  halt)
    "${as[@]}" "$bin/pg_ctl" -D "$(home)/data" -m immediate -w stop >/dev/null
    ;;
  resume)
    port=$(sed -E 's/.*:([0-9]+)\/.*/\1/' "$dir/url")
    h=$(home)
    "${as[@]}" "$bin/pg_ctl" -D "$h/data" -l "$h/server.log" -w -t 30 \
      -o "-p $port -k $h -c listen_addresses=127.0.0.1 -c max_connections=200 -c shared_buffers=32MB" start >/dev/null
    ;;
  stop)
    h=$(home)
    if [ -f "$h/data/postmaster.pid" ]; then "${as[@]}" "$bin/pg_ctl" -D "$h/data" -m immediate -w stop >/dev/null; fi
    [ "$h" != "$dir" ] && rm -rf "$h"
    rm -rf "$dir"
    ;;
  *) echo "usage: postgres_cluster.sh start|stop|halt|resume DIR" >&2; exit 2 ;;
esac
