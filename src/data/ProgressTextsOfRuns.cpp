// The kept texts of the progress entry's run records (normal, endless and weekly), each made by
// the writers of its own record.

#include "data/ProgressTexts.h"

const ProgressTexts::SharedText& ProgressTexts::Of(const NormalGameData& record) {
    return normal.Text(record, counts);
}

const ProgressTexts::SharedText& ProgressTexts::Of(const EndlessGameData& record) {
    return endless.Text(record, counts);
}

const ProgressTexts::SharedText& ProgressTexts::Of(const WeeklyTavernWendlData& record) {
    return weekly.Text(record, counts);
}
