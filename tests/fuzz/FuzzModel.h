#pragma once
// Checks a model a reader accepted: every sub-object inside the totals, every index below the
// vertex count of its sub-object, every name terminated. A model that breaks one stops the run.

#include "engine3d/C3DObjectRaw.h"

void CheckModel(const C3DObjectRaw& raw);
