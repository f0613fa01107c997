#pragma once
// A modal alert: a title, a body text and buttons. Shown by PopupAnimated; the button the
// user presses reaches the delegate's AlertSheetButtonClicked. The window shows it as a
// message box; the headless runner writes its title and text to standard error and presses
// a button on the script's "alert N".

#include <cstdint>
#include <string>
#include <vector>

class CApplication;

class CAlertSheet {
 public:
  CAlertSheet(const char* title, const std::vector<std::string>& buttons, int32_t defaultButton,
              CApplication* delegate, void* context);
  ~CAlertSheet();

  CAlertSheet(const CAlertSheet&) = delete;
  CAlertSheet& operator=(const CAlertSheet&) = delete;

  void SetBodyText(const char* text) { m_body = text; }
  // Shows the alert; it stays open until a button is pressed or Dismiss.
  void PopupAnimated(bool animated);
  void Dismiss();

  const std::string& GetTitle() const { return m_title; }
  const std::string& GetBodyText() const { return m_body; }
  const std::vector<std::string>& GetButtons() const { return m_buttons; }
  // The button Return and Escape press and that answers an alert closed without a button: the
  // one given, or the nearest real button when that is none (buttons count from 0).
  int32_t GetDefaultButton() const;
  CApplication* GetDelegate() const { return m_pDelegate; }
  void* GetContext() const { return m_pContext; }
  bool IsShown() const { return m_bShown; }
  // Presses button (0 to count - 1) of a shown alert: the delegate is told. False for a
  // button that does not exist or an alert not shown.
  bool PressButton(int32_t button);

  // The alert shown now, or null.
  static CAlertSheet* GetShown();

 private:
  std::string m_title;
  std::string m_body;
  std::vector<std::string> m_buttons;
  int32_t m_iDefaultButton;
  CApplication* m_pDelegate;
  void* m_pContext;
  bool m_bShown;
};
