#!/bin/sh
# The main menu across runs of the game, headless and scripted:
# 1. From a fresh data folder: the menu asks for consent and gets it, the settings screen
#    sets quality 4 and blood off, and the first hero's play button reaches the world.
# 2. From the same folder: no consent dialog, the stored settings read back (the menu
#    writes back what it read, so defaults would show in the file), and back from the world
#    the menu puts the top banner up.
# 3. With a remote configuration whose versions are not this build's, the online button
#    opens the update window (its close button is there to press) and nothing connects.
#   MenuRoad.sh path/to/korvath scratch-dir
set -u
game="$1"
# The shell's process id keeps two runs side by side out of each other's folder.
work="$2-$$"
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "$1"; status=1; }

# Prints the stored value of a preference key, or "absent".
pref() {  # data-dir key
    python3 - "$1/PlayerPrefs.kprf" "$2" <<'PY'
import struct, sys
try:
    data = open(sys.argv[1], "rb").read()
except OSError:
    print("absent"); sys.exit(0)
pos, count = 12, struct.unpack_from("<I", data, 8)[0]
found = "absent"
for _ in range(count):
    tag = data[pos]; pos += 1
    n = struct.unpack_from("<I", data, pos)[0]; pos += 4
    key = data[pos:pos + n].decode(); pos += n
    if tag == 3:
        m = struct.unpack_from("<I", data, pos)[0]; pos += 4
        value = data[pos:pos + m].decode(); pos += m
    elif tag == 2:
        value = "%g" % struct.unpack_from("<f", data, pos)[0]; pos += 4
    else:
        value = str(struct.unpack_from("<i", data, pos)[0]); pos += 4
    if key == sys.argv[2]:
        found = value
print(found)
PY
}
expect_pref() {  # data-dir key value what
    got=$(pref "$1" "$2")
    [ "$got" = "$3" ] || fail "$4: \"$2\" is $got, not $3"
}
run() {  # name data-dir script
    timeout 120 "$game" --headless --data "$2" --script "$3" >"$work/$1.log" 2>&1
    s=$?
    [ "$s" -eq 0 ] || { fail "run $1 did not finish its script (exit $s):"; tail -25 "$work/$1.log"; }
}
logged() { grep -qF -- "$2" "$work/$1.log"; }
# Every press of these runs names a widget that is there, unless the run says otherwise.
no_script_errors() {  # name [allowed line]
    if [ $# -gt 1 ]; then
        errs=$(grep -F "input script:" "$work/$1.log" | grep -vF -- "$2")
    else
        errs=$(grep -F "input script:" "$work/$1.log")
    fi
    [ -z "$errs" ] || fail "run $1: $errs"
}

data="$work/player"
cat >"$work/first.txt" <<'SCRIPT'
1 wait scene MainMenu
20 press "Give Consent"
30 press "Settings Button"
50 press "Quality 4"
51 press Blood
52 press "Close Settings"
70 press Play
72 press "Hero 0"
73 wait log "World scene started"
74 quit
SCRIPT
run first "$data" "$work/first.txt"
logged first "World scene started" || fail "the first run did not reach the world"
no_script_errors first
expect_pref "$data" CNST 1 "consent given"
expect_pref "$data" QT 4 "quality chosen"
expect_pref "$data" BLD 0 "blood switched off"

cat >"$work/second.txt" <<'SCRIPT'
1 wait scene MainMenu
20 press "Give Consent"
30 press Play
32 press "Hero 0"
33 wait log "World scene started"
120 press "Pause Button"
140 press Menu
141 wait log "Calling banner top"
142 quit
SCRIPT
run second "$data" "$work/second.txt"
logged second 'no active button named "Give Consent"' || fail "the second run showed the consent dialog"
logged second "World scene started" || fail "the second run did not reach the world"
logged second "Calling banner top" || fail "back from the world, the menu did not put the top banner up"
no_script_errors second 'named "Give Consent"'
expect_pref "$data" QT 4 "quality read back"
expect_pref "$data" BLD 0 "blood read back"
expect_pref "$data" CNST 1 "consent kept"

old="$work/outdated"
mkdir -p "$old"
printf '{"values":{"current_version":"version_5","previous_version":"version_4","force_update":false}}' \
    >"$work/remote.json"
printf '{"remoteConfig":{"file":"%s"}}' "$work/remote.json" >"$old/services.json"
cat >"$work/gate.txt" <<'SCRIPT'
1 wait log "Fetch completed successfully!"
2 wait scene MainMenu
20 press "Give Consent"
30 press Online
40 press "Close Update"
41 quit
SCRIPT
run gate "$old" "$work/gate.txt"
logged gate "False my version_3 c version_5 p version_4" || fail "the version gate did not log the versions"
logged gate "Old" || fail "the version gate did not refuse the old build"
logged gate "Connecting" && fail "the refused build connected"
no_script_errors gate

[ "$status" -eq 0 ] && echo "menu road: consent, settings, world, banner and update window all as expected"
exit $status
