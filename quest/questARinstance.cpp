#include "quest/questARinstance.h"
