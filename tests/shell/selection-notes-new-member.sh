#!/usr/bin/env bash
# A card member that the selection journal neither notes nor leaves out by name fails the
# check: adds one to a copy of Card.h and expects the check to fail and name it.
# Usage: selection-notes-new-member.sh CHECK JOURNAL CARD_HEADER DECK_HEADER OUTPUT_DIR
set -u
check=$1 journal=$2 card=$3 deck=$4 out=$5
mkdir -p "$out"
sed 's/^    bool hasCurse = false;/&\n    std::int32_t rallyCount = 0;/' "$card" > "$out/Card.h"
grep -q rallyCount "$out/Card.h" || { echo "could not add a member to the copy of Card.h"; exit 1; }
if report=$("$check" "$journal" "$out/Card.h" "$deck"); then
  echo "the check passed a card with a member the journal does not know"
  exit 1
fi
echo "$report"
echo "$report" | grep -q "Card::rallyCount is not noted" || { echo "the check did not name the member"; exit 1; }
