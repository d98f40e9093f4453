#include "quest/iAsk.h"
