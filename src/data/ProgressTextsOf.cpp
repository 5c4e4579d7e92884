// The kept texts of the progress entry's account-wide records, each made by the writers of its
// own record. The high scores' texts and the run records' texts are made in sources of their
// own, so that no one file instantiates every record's writers at once.

#include "data/ProgressTexts.h"

const ProgressTexts::SharedText& ProgressTexts::Of(const GeneralSaveData& record) {
    return general.Text(record, counts);
}

const ProgressTexts::SharedText& ProgressTexts::Of(const Unlocks& record) {
    return unlocks.Text(record, counts);
}
