#pragma once
// The functions of a library opened with dlopen, bound one by one into a table of pointers.

#include <dlfcn.h>

#include <string>

// Sets *slot to the library's function name; false with name in missing when it has none.
template <typename FUNCTION>
bool BindLibrarySymbol(void* library, const char* name, FUNCTION* slot, std::string* missing) {
  void* const symbol = dlsym(library, name);
  *slot = reinterpret_cast<FUNCTION>(symbol);
  if (symbol == nullptr) *missing = name;
  return symbol != nullptr;
}
