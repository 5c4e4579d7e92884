#include "board/BoardController.h"
