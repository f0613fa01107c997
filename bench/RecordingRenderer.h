#pragma once
// The OpenGL ES renderer with a listener: it tells when it has started and when each texture
// is uploaded, and hands over every texture upload and every draw of a screen object as GL saw
// them, so that a benchmark can time the stages of a start and replay a frame straight
// through GL.

#include "bench/RecordedFrame.h"
#include "foundation/CWorld.h"

class CRenderListener {
 public:
  virtual ~CRenderListener() = default;
  // The renderer's Load begins and has ended (successfully or not).
  virtual void RendererLoading() {}
  virtual void RendererLoaded() {}
  // A texture upload begins, and has ended.
  virtual void Uploading() {}
  virtual void Uploaded() {}
  // Whether the listener takes the textures and draws below; they cost nothing when not.
  virtual bool Records() const { return false; }
  // What an upload that ended well uploaded, with the pixels only when they come from no
  // package entry.
  virtual void TextureRecorded(RECORDED_TEXTURE&& texture) { static_cast<void>(texture); }
  virtual void Drawn(RECORDED_DRAW&& draw) { static_cast<void>(draw); }
};

// The listener every recording renderer reports to from now on; null for none.
void eSetRenderListener(CRenderListener* listener);

// Registers the recording renderer as the world's OpenGL ES back-end (in place of
// eRegister_3D_GLES).
void eRegisterRecordingRenderer(CWorld* world);
