#include "run/GameController.h"
