#!/bin/sh
# The online road across processes: a room server of its own on a free port, and two
# headless games whose connection settings name that port. Each game's script presses
# Online on the main menu, then Noob Town and Play in the online menu, and waits for the
# match scene with both players in it; both must name the same room.
#   OnlineRoad.sh path/to/korvath path/to/korvath-server scratch-dir
set -u
game="$1"
server="$2"
# The shell's process id keeps two runs side by side out of each other's folder.
work="$3-$$"
rm -rf "$work"
mkdir -p "$work"
. "$(dirname "$0")/RoomServerKit.sh"
start_room_server "$server"
cat >"$work/play.txt" <<'SCRIPT'
# Online (once the remote values its version gate reads have come), then a random room of
# Noob Town.
1 wait log "Fetch completed successfully!"
2 wait scene MainMenu
5 press Online
6 wait scene OnlineMenu
30 press "Noob Town"
31 press Play
32 wait log "Players in the match: 2"
33 quit
SCRIPT
for who in one two; do
    point_at_server "$work/$who"
done
timeout 90 "$game" --headless --data "$work/one" --script "$work/play.txt" >"$work/one.log" 2>&1 &
one=$!
sleep 1
timeout 90 "$game" --headless --data "$work/two" --script "$work/play.txt" >"$work/two.log" 2>&1 &
two=$!
wait "$one"; s1=$?
wait "$two"; s2=$?
# Each script quits once both players are in; a run that had to be stopped never got there.
finished=yes
[ "$s1" -eq 0 ] && [ "$s2" -eq 0 ] || { echo "a game did not finish its script (exit $s1, $s2)"; finished=no; }
room_of() { grep -q "Players in the match: 2" "$1" && grep -o "Match scene in room [^ ]*" "$1" | head -1 | cut -d' ' -f5; }
r1=$(room_of "$work/one.log")
r2=$(room_of "$work/two.log")
[ "$finished" = yes ] || r1=
echo "first game's room: ${r1:-none}; second game's room: ${r2:-none}"
if [ -z "$r1" ] || [ "$r1" != "$r2" ]; then
    echo "--- first game"; tail -25 "$work/one.log"
    echo "--- second game"; tail -25 "$work/two.log"
    echo "--- server"; tail -25 "$work/server.log"
    exit 1
fi
echo "both games in room $r1"
