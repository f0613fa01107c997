#pragma once
// A start of the program that fails: one line on standard error that says what failed and
// names the log.

#include <string>

constexpr int START_FAILED = 1;

// "brivanta: <what><detail>; see the log <log>"; answers START_FAILED.
int eReportStartFailure(const char* what, const char* detail = "");
// message, already prefixed with the program's name, then "; see the log <log>"; also the
// line of the saves that fail at the end of a run.
void eReportStartFailureLine(const std::string& message);
