#include "quest/iInfo.h"
