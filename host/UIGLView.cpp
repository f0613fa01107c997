/*
 * Builds the view's picture chain, from screen buffer to layer to the view's own layer, then has
 * the game load onto that buffer. The entry table is found through the hand-over file, which must
 * be written before InitWithFrame runs.
 */
#include "host/UIGLView.h"

#include <cinttypes>

#include "engine3d/ScreenBuffer.h"
#include "host/HandOver.h"
#include "host/HostPaths.h"
#include "host/HostTrace.h"

CScreenBuffer* CreateSurface(int32_t width, int32_t height) {
  // Sizes whose products do not fit the properties' 32-bit numbers make no buffer.
  if (width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF) return nullptr;
  // The largest size still fits: 32767 x 32767 x 2 = 2147352578, below 2147483647. A 320 x 480
  // view gives pitch 640 and size 307200.
  const SCREEN_BUFFER_PROPERTIES properties = {width * 2, width, height, SCREEN_PIXEL_FORMAT_565L,
                                               width * height * 2};
  return CScreenBuffer::Create(properties);
}

UIGLView::UIGLView() : pHackTable(nullptr) {}

// Defined here, where CScreenBuffer is a complete type, as unique_ptr needs to delete it. The
// layer is declared after the buffer and so is destroyed before it.
UIGLView::~UIGLView() = default;

bool UIGLView::InitWithFrame(const PLATFORM_RECT& frame) {
  if (!CView::InitWithFrame(frame)) return false;
  const uintptr_t handedOver = iphone_get_hack(hack_file_path);
  pHackTable = eHackTableOf(handedOver);
  eHostTrace("# UIGLView::iphone_get_hack=%08" PRIuPTR "\n", handedOver);

  const int32_t width = static_cast<int32_t>(frame.m_fWidth);
  const int32_t height = static_cast<int32_t>(frame.m_fHeight);
  // The view owns the buffer; the layer and the game receive a plain pointer.
  m_pScreenSurface.reset(CreateSurface(width, height));
  CScreenBuffer* const buffer = m_pScreenSurface.get();
  eHostTrace("# UIGLView::screenSurface=0x%" PRIXPTR "\n", reinterpret_cast<uintptr_t>(buffer));
  // Without a buffer nothing could be shown: the start fails.
  if (!buffer) return false;
  buffer->Lock();
  eHostTrace("# UIGLView::CoreSurfaceBufferLock(screenSurface)\n");
  eHostTrace("# UIGLView::screenLayer=0x%" PRIXPTR "\n",
             reinterpret_cast<uintptr_t>(&m_screenLayer));
  m_screenLayer.SetFrame(PLATFORM_RECT{0.0f, 0.0f, frame.m_fWidth, frame.m_fHeight});
  eHostTrace("# UIGLView::screenLayer setFrame: CGRectMake\n");
  m_screenLayer.SetContents(buffer);
  eHostTrace("# UIGLView::screenLayer setContents: screenSurface\n");
  m_screenLayer.SetOpaque(true);
  eHostTrace("# UIGLView::screenLayer setOpaque\n");
  GetLayer()->AddSublayer(&m_screenLayer);
  eHostTrace("# UIGLView::_layer addSublayer: screenLayer\n");
  buffer->Unlock();
  eHostTrace("# UIGLView::CoreSurfaceBufferUnlock(screenSurface)\n");
  // Tested only after the unlock, so this return leaves no locked buffer behind.
  if (!pHackTable) return false;
  // CreateSurface accepted both sizes, so they lie between 1 and 32767 and lose nothing here.
  const uint16_t surfaceWidth = static_cast<uint16_t>(static_cast<uint32_t>(width));
  const uint16_t surfaceHeight = static_cast<uint16_t>(static_cast<uint32_t>(height));
  return pHackTable->m_pfnLoad(surfaceWidth, surfaceHeight, buffer) >= 0;
}
