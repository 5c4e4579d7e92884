#!/usr/bin/env bash
# A second copy of the game started on a data folder that another copy holds exits with status
# 3, says why, and leaves every file of the folder as it was.
set -u
game=$1
folder=$2
rm -rf "$folder"
mkdir -p "$folder"
"$game" --headless --frames 120 --data-dir "$folder" || { echo "the first copy failed"; exit 1; }
fingerprint() { (cd "$folder" && find . -type f -exec sha256sum {} + | sort); }
before=$(fingerprint)
# flock holds the folder's lock as a running copy of the game does.
output=$(flock "$folder/tarnwick.lock" "$game" --headless --frames 120 --data-dir "$folder" 2>&1)
status=$?
[ "$status" -eq 3 ] || { echo "the second copy exited with $status, not 3: $output"; exit 1; }
grep -q "another copy of the game" <<<"$output" || { echo "no reason given: $output"; exit 1; }
[ "$before" = "$(fingerprint)" ] || { echo "the second copy changed the folder's files"; exit 1; }
echo "refused as it should be: $output"
