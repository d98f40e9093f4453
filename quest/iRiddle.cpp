#include "quest/iRiddle.h"
