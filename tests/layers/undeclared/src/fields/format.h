#pragma once
#include "units/unit.h"
