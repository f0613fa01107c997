#pragma once
// A layer of a view: a frame, an optional screen buffer it shows, and sublayers. The
// presenter shows the first layer with contents found in the key window's content view.

#include <vector>

#include "host/platform/PlatformTypes.h"

class CScreenBuffer;

class CLayer {
 public:
  CLayer();
  ~CLayer();

  CLayer(const CLayer&) = delete;
  CLayer& operator=(const CLayer&) = delete;

  void SetFrame(const PLATFORM_RECT& frame) { m_frame = frame; }
  const PLATFORM_RECT& GetFrame() const { return m_frame; }
  // The buffer this layer shows (not owned); null shows nothing.
  void SetContents(const CScreenBuffer* contents) { m_pContents = contents; }
  const CScreenBuffer* GetContents() const { return m_pContents; }
  void SetOpaque(bool opaque) { m_bOpaque = opaque; }
  // Keeps sublayer (not owned) above this layer's contents.
  void AddSublayer(CLayer* sublayer);
  // This layer's contents, else the first sublayer's found depth first; null when none.
  const CScreenBuffer* FindContents() const;

 private:
  PLATFORM_RECT m_frame;
  const CScreenBuffer* m_pContents;
  bool m_bOpaque;
  std::vector<CLayer*> m_sublayers;
};
