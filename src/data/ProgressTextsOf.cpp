// The kept texts of the progress entry's records, each made by the writers of its own record.

#include "data/ProgressTexts.h"

const ProgressTexts::SharedText& ProgressTexts::Of(const GeneralSaveData& record) {
    return general.Text(record, counts);
}

const ProgressTexts::SharedText& ProgressTexts::Of(const Highscores& record) {
    return highscores.Text(record, counts);
}

const ProgressTexts::SharedText& ProgressTexts::Of(const Unlocks& record) {
    return unlocks.Text(record, counts);
}

const ProgressTexts::SharedText& ProgressTexts::Of(const NormalGameData& record) {
    return normal.Text(record, counts);
}

const ProgressTexts::SharedText& ProgressTexts::Of(const EndlessGameData& record) {
    return endless.Text(record, counts);
}

const ProgressTexts::SharedText& ProgressTexts::Of(const WeeklyTavernWendlData& record) {
    return weekly.Text(record, counts);
}
