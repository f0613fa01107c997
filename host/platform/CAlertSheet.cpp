#include "host/platform/CAlertSheet.h"

#include <algorithm>

#include "host/platform/CAlertListener.h"
#include "host/platform/CApplication.h"

namespace {

CAlertSheet* g_pShownAlert = nullptr;

}  // namespace

CAlertSheet::CAlertSheet(const char* title, const std::vector<std::string>& buttons,
                         int32_t defaultButton, CApplication* delegate, void* context)
    : m_title(title != nullptr ? title : ""),
      m_buttons(buttons),
      m_iDefaultButton(defaultButton),
      m_pDelegate(delegate),
      m_pContext(context),
      m_bShown(false) {}

CAlertSheet::~CAlertSheet() { Dismiss(); }

int32_t CAlertSheet::GetDefaultButton() const {
  const int32_t last = static_cast<int32_t>(m_buttons.size()) - 1;
  return std::clamp(m_iDefaultButton, 0, std::max(last, 0));
}

void CAlertSheet::PopupAnimated(bool) {
  if (m_bShown) return;
  // One alert at a time: a new one takes the place of the one shown.
  if (g_pShownAlert != nullptr) g_pShownAlert->Dismiss();
  m_bShown = true;
  g_pShownAlert = this;
  if (CAlertListener* listener = CAlertListener::GetInstalled()) listener->AlertPoppedUp(*this);
}

void CAlertSheet::Dismiss() {
  if (!m_bShown) return;
  m_bShown = false;
  g_pShownAlert = nullptr;
}

bool CAlertSheet::PressButton(int32_t button) {
  if (!m_bShown || button < 0 || static_cast<size_t>(button) >= m_buttons.size()) return false;
  Dismiss();
  // The delegate may delete this sheet: nothing of it is used after the call.
  if (m_pDelegate != nullptr) m_pDelegate->AlertSheetButtonClicked(this, button);
  return true;
}

CAlertSheet* CAlertSheet::GetShown() { return g_pShownAlert; }
