#include "screens/doTween.h"
