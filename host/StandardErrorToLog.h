#pragma once
// Standard error sent to the end of the trace log while an object of this class lives: what
// the image libraries say of a damaged picture during the game's Load then stands among the
// load's own trace lines. Nothing changes when the log cannot be opened.

class CStandardErrorToLog {
 public:
  CStandardErrorToLog();
  ~CStandardErrorToLog();
  CStandardErrorToLog(const CStandardErrorToLog&) = delete;
  CStandardErrorToLog& operator=(const CStandardErrorToLog&) = delete;

 private:
  int m_iSaved;  // standard error as it was, or -1
};
