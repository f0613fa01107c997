#pragma once
// One way of running the application: a desktop window or the headless runner of a script.

#include <cstdint>

class CApplication;

class CPresenter {
 public:
  virtual ~CPresenter() = default;
  // Launches application, runs it until it terminates and answers the exit status.
  virtual int32_t Run(CApplication* application) = 0;
};
