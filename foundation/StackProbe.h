#pragma once
// Stack-depth probe: records the deepest stack use seen, measured from the address the
// world's constructor left in SHARED_INFOS::m_pStackBase (the stack grows downwards).

#include "foundation/SharedInfos.h"

// Measures the stack at the caller and raises SHARED_INFOS::m_dwStackDepthMax when deeper.
void eStackProbe(SHARED_INFOS* sharedInfos);

// The same with the caller's own local address. A difference base - local of zero or less
// (no base yet, or a local above the base) is ignored.
void eStackProbeAt(SHARED_INFOS* sharedInfos, const void* local);
