/*
 * Sets up an object whose vertex layout has a stride of 0 and no attributes, and whose
 * construction step builds nothing.
 */
#include "engine3d/gles/C3DObjectGLESPointSprite.h"

#include "foundation/Trace.h"

namespace {

constexpr VERTEX_LAYOUT_GLES LAYOUT = {0,
                                        VERTEX_LAYOUT_GLES::NONE,
                                        VERTEX_LAYOUT_GLES::NONE,
                                        VERTEX_LAYOUT_GLES::NONE,
                                        VERTEX_LAYOUT_GLES::NONE,
                                        VERTEX_LAYOUT_GLES::NONE};

}  // namespace

C3DObjectGLESPointSprite::C3DObjectGLESPointSprite() : C3DObjectGLES(LAYOUT) {}

int32_t C3DObjectGLESPointSprite::InitConstruct(uint32_t, uint32_t, uint32_t) {
  // The trace file name comes from the shared record, so without one the call stays silent.
  if (m_pSharedInfos)
    eTRACE(m_pSharedInfos->m_szTraceFile, TRACE_LEVEL,
           "# C3DObjectGLESPointSprite::InitConstruct not implemented !\n");
  return RESULT_OK;
}
