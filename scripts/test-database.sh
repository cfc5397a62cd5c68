# The MariaDB server that the database export's tests write to, sourced by
# scripts/test and, for the export's benchmark, by scripts/bench: a throw-away
# instance in a temporary folder, on a free loopback port, with a root user
# without password, gone when the calling script ends.

# start_test_database: starts the server and exports PELLAMOR_MARIADB_PORT,
# PELLAMOR_MARIADB_SOCKET and PELLAMOR_MARIADB_PID (the server's process, which
# a test may stop and continue) for the tests; stops it and removes its folder when
# the calling script exits. Fails with a message when the server is not
# ready within PELLAMOR_MARIADB_WAIT seconds (default 30).
start_test_database() {
  local wait=${PELLAMOR_MARIADB_WAIT:-30}
  test_database_folder=$(mktemp -d "${TMPDIR:-/tmp}/pellamor-mariadb.XXXXXX")
  trap stop_test_database EXIT
  local folder=$test_database_folder
  # The server refuses to run as root unless told that it is meant to.
  local user
  user=$(id -un)
  if ! mariadb-install-db --no-defaults --datadir="$folder/data" --user="$user" --skip-test-db \
      --auth-root-authentication-method=normal >"$folder/install.log" 2>&1; then
    echo "$script: cannot set up the MariaDB test server; its log:" >&2
    cat "$folder/install.log" >&2
    return 1
  fi
  local port
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  # Table names compare as a server installed on Linux compares them, letter
  # case counting; text compares without regard to case; the character set
  # is the one MariaDB is compiled with (latin1), which cannot hold every
  # character, as a stock server's may be. Nothing is flushed
  # to disk per commit, since the data is thrown away.
  mariadbd --no-defaults --datadir="$folder/data" --user="$user" --port="$port" \
    --bind-address=127.0.0.1 --socket="$folder/mariadb.sock" --pid-file="$folder/mariadb.pid" \
    --log-error="$folder/error.log" \
    --character-set-server=latin1 --collation-server=latin1_swedish_ci --skip-name-resolve --skip-log-bin \
    --innodb-buffer-pool-size=32M --innodb-flush-log-at-trx-commit=0 >/dev/null 2>&1 &
  test_database_pid=$!
  local deadline=$((SECONDS + wait))
  until mariadb-admin --no-defaults --socket="$folder/mariadb.sock" -uroot ping >/dev/null 2>&1; do
    if ! kill -0 "$test_database_pid" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
      echo "$script: the MariaDB test server did not start within $wait seconds; its log:" >&2
      cat "$folder/error.log" >&2 2>/dev/null
      return 1
    fi
    sleep 0.1
  done
  export PELLAMOR_MARIADB_PORT=$port PELLAMOR_MARIADB_SOCKET="$folder/mariadb.sock" \
    PELLAMOR_MARIADB_PID=$test_database_pid
}

stop_test_database() {
  if [ -n "${test_database_pid:-}" ]; then
    kill "$test_database_pid" 2>/dev/null && wait "$test_database_pid" 2>/dev/null
    test_database_pid=
  fi
  [ -n "${test_database_folder:-}" ] && rm -rf "$test_database_folder"
  test_database_folder=
}
