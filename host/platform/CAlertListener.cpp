/*
 * Holds one listener pointer for the whole process; installing another replaces it without
 * deleting anything.
 */
#include "host/platform/CAlertListener.h"

namespace {

CAlertListener* g_pAlertListener = nullptr;

}  // namespace

void CAlertListener::Install(CAlertListener* listener) { g_pAlertListener = listener; }

CAlertListener* CAlertListener::GetInstalled() { return g_pAlertListener; }
