#pragma once
#include "steps/AnswerController.h"
