#!/bin/sh
# Boots the game into the world once per kind of stranger that can stand where a data-folder
# file should be (a folder, a named pipe, a 2 GB sparse file, another user's file), with every
# file the game reads from the data folder replaced at once: the preferences, the navigation
# cache, the services' and the multiplayer settings, the messaging token and an inbox message.
# Each boot must reach the world within its time limit (a pipe that blocked a read would hang
# it), and the replaced preference file must be kept aside, not removed.
#   DataFolderBoot.sh path/to/korvath scratch-dir
set -u
game="$1"
# The shell's process id keeps two runs side by side out of each other's folder.
work="$2-$$"
rm -rf "$work"
mkdir -p "$work"
boot() {  # data-dir log
    timeout 60 "$game" --headless --start-world --frames 600 --data "$1" >"$2" 2>&1
}
# A first run leaves a real cache and preference file to replace.
base="$work/base"
boot "$base" "$work/base.log" || { echo "first boot failed"; cat "$work/base.log"; exit 1; }
files="PlayerPrefs.kprf services.json multiplayer.json messaging_token inbox/message.json"
for f in "$base"/navmesh/*.knav; do files="$files navmesh/$(basename "$f")"; done
status=0
for kind in folder pipe oversized foreign; do
    data="$work/$kind"
    cp -a "$base" "$data"
    mkdir -p "$data/inbox"
    for f in $files; do
        path="$data/$f"
        case "$kind" in
            folder) rm -f "$path"; mkdir -p "$path" ;;
            pipe) rm -f "$path"; mkfifo "$path" ;;
            oversized) truncate -s 2G "$path" ;;
            foreign) [ -f "$path" ] || echo '{}' >"$path"; chown 4321:4321 "$path" ;;
        esac
    done
    if ! boot "$data" "$work/$kind.log"; then
        echo "boot with every data file as a $kind failed or hung:"; tail -20 "$work/$kind.log"; status=1
        continue
    fi
    if ! grep -q "World scene started" "$work/$kind.log"; then
        echo "boot with every data file as a $kind did not reach the world"; status=1
    fi
    if ! ls "$data" | grep -q '^PlayerPrefs.kprf.damaged-'; then
        echo "the preference $kind was not kept aside"; status=1
    fi
    echo "$kind: started; $(grep -ci error "$work/$kind.log") error lines"
done
rm -rf "$work"
exit $status
