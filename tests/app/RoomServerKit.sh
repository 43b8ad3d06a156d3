# Sourced by the across-process road tests, with $work set to the run's own scratch folder.
#   start_room_server path/to/korvath-server   a room server of its own on a free port: sets
#                                              $port; on exit it is stopped and $work removed
#   point_at_server DIR                        a data folder whose game plays on that server

start_room_server() {
    # Port 0: the server takes any free one and says which.
    "$1" --port 0 >"$work/server.log" 2>&1 &
    server_pid=$!
    trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
    port=""
    for _ in $(seq 50); do
        port=$(sed -n 's/.* on port \([0-9][0-9]*\).*/\1/p' "$work/server.log" | head -1)
        [ -n "$port" ] && return 0
        sleep 0.1
    done
    echo "room server did not start:"
    cat "$work/server.log"
    exit 1
}

point_at_server() {
    mkdir -p "$1"
    printf '{"serverAddress":"127.0.0.1:%s","region":"eu"}' "$port" >"$1/multiplayer.json"
}
