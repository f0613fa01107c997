#pragma once
// The application's window: one per application, showing its content view.

#include "host/platform/PlatformTypes.h"

class CView;

class CWindow {
 public:
  explicit CWindow(const PLATFORM_RECT& contentRect);
  ~CWindow();

  CWindow(const CWindow&) = delete;
  CWindow& operator=(const CWindow&) = delete;

  // Brings the window in front and makes it the key window, whose content view receives
  // the touches and is shown.
  void OrderFront();
  void MakeKey();
  void SetHidden(bool hidden) { m_bHidden = hidden; }
  bool IsHidden() const { return m_bHidden; }
  // The view shown (not owned).
  void SetContentView(CView* view) { m_pContentView = view; }
  CView* GetContentView() const { return m_pContentView; }
  const PLATFORM_RECT& GetContentRect() const { return m_contentRect; }

  // The key window, or null.
  static CWindow* GetKeyWindow();

 private:
  PLATFORM_RECT m_contentRect;
  CView* m_pContentView;
  bool m_bHidden;
};
