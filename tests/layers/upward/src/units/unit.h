#pragma once
#include "fields/format.h"
