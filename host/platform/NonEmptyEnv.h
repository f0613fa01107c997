#pragma once
// One environment variable, when it is set to something.

// The value of the variable name; null when it is not set or empty.
const char* NonEmptyEnv(const char* name);
