/*
 * Searches a tree of layers for the buffer to show; only pointers are kept, so sublayers must
 * outlive their use here.
 */
#include "host/platform/CLayer.h"

CLayer::CLayer() : m_frame{0.0f, 0.0f, 0.0f, 0.0f}, m_pContents(nullptr), m_bOpaque(false) {}

CLayer::~CLayer() = default;

void CLayer::AddSublayer(CLayer* sublayer) {
  // FindContents would dereference a null entry, and could recurse without end through the layer
  // itself.
  if (sublayer != nullptr && sublayer != this) m_sublayers.push_back(sublayer);
}

const CScreenBuffer* CLayer::FindContents() const {
  if (m_pContents != nullptr) return m_pContents;
  for (const CLayer* sublayer : m_sublayers) {
    if (const CScreenBuffer* contents = sublayer->FindContents()) return contents;
  }
  return nullptr;
}
