#!/bin/sh
# A short free-for-all across processes, to the podium: a room server of its own on a free
# port and two headless games whose rooms hold two players and whose rounds last 20 s. Each
# game's script goes online, joins Noob Town and waits for the end of the match ("We won: ")
# and the podium's first figure ("setting up "); both podiums must show the same winner (no
# kills: the first player in).
#   MatchToPodium.sh path/to/korvath path/to/korvath-server scratch-dir
set -u
game="$1"
server="$2"
# The shell's process id keeps two runs side by side out of each other's folder.
work="$3-$$"
rm -rf "$work"
mkdir -p "$work"
. "$(dirname "$0")/RoomServerKit.sh"
start_room_server "$server"
# Each game names its player in the online menu, so the podiums can be told apart.
play() {
    cat <<SCRIPT
1 wait log "Fetch completed successfully!"
2 wait scene MainMenu
5 press Online
6 wait scene OnlineMenu
20 type Name $1
30 press "Noob Town"
31 press Play
32 wait log "We won: "
33 wait log "setting up "
# A second on the podium: its first firework goes off.
93 quit
SCRIPT
}
for who in one two; do
    point_at_server "$work/$who"
    play "Player_$who" >"$work/$who.txt"
done
# A room of two starts the moment the second player is in; the round then runs 20 s. The
# games keep to the clock, as players' phones do: flat out they would send faster than the
# server lets anyone.
short="--real-time --match-players 2 --match-seconds 20"
# shellcheck disable=SC2086
timeout 150 "$game" --headless $short --data "$work/one" --script "$work/one.txt" >"$work/one.log" 2>&1 &
one=$!
sleep 1
# shellcheck disable=SC2086
timeout 150 "$game" --headless $short --data "$work/two" --script "$work/two.txt" >"$work/two.log" 2>&1 &
two=$!
wait "$one"; s1=$?
wait "$two"; s2=$?
ok=yes
[ "$s1" -eq 0 ] && [ "$s2" -eq 0 ] || { echo "a game did not finish its script (exit $s1, $s2)"; ok=no; }
# The winner each podium dressed first, and whether the match ended there.
winner_of() { grep -q "We won: " "$1" && sed -n 's/.*setting up \(.*\)$/\1/p' "$1" | head -1; }
w1=$(winner_of "$work/one.log")
w2=$(winner_of "$work/two.log")
echo "first game's podium: ${w1:-none}; second game's podium: ${w2:-none}"
if grep -q "sending too fast" "$work/server.log"; then echo "the server had to hold a game back"; ok=no; fi
# Nobody scores: the first player in heads the results (nicknames are shown in capitals).
[ "$w1" = PLAYER_ONE ] || { echo "the podium should show the first player in"; ok=no; }
if [ "$ok" != yes ] || [ -z "$w1" ] || [ "$w1" != "$w2" ]; then
    echo "--- first game"; tail -30 "$work/one.log"
    echo "--- second game"; tail -30 "$work/two.log"
    echo "--- server"; tail -20 "$work/server.log"
    exit 1
fi
echo "both podiums show $w1"
