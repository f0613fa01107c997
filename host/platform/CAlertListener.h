#pragma once
// Told of every alert sheet that pops up, so a presenter can show it.

class CAlertSheet;

class CAlertListener {
 public:
  virtual ~CAlertListener() = default;
  virtual void AlertPoppedUp(const CAlertSheet& sheet) = 0;

  // The listener of every alert from now on (not owned); null for none.
  static void Install(CAlertListener* listener);
  static CAlertListener* GetInstalled();
};
