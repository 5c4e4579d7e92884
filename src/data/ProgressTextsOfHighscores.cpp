// The kept text of the progress entry's high scores, made by the writers of their record.

#include "data/ProgressTexts.h"

const ProgressTexts::SharedText& ProgressTexts::Of(const Highscores& record) {
    return highscores.Text(record, counts);
}
