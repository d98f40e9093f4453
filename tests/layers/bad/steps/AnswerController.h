#pragma once
#include "quest/iQuest.h"
