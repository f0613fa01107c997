// Loading SDL2 when a library of its name lacks a function. The test binary does not link
// SDL2: the library of that name already loaded is the one Load finds.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "host/platform/CSdlLibrary.h"

namespace {

TEST(SdlLibrary, ALibraryLackingAFunctionIsRefusedAndClosedAgain) {
  void* const fake = dlopen(FAKE_SDL_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(fake, nullptr) << dlerror();
  std::string error;
  EXPECT_EQ(CSdlLibrary::Load(&error), nullptr);
  EXPECT_EQ(error, "libSDL2-2.0.so.0 has no SDL_Init");
  EXPECT_EQ(CSdlLibrary::Get(), nullptr);
  dlclose(fake);
  void* const left = dlopen(FAKE_SDL_PATH, RTLD_NOW | RTLD_NOLOAD);
  EXPECT_EQ(left, nullptr) << "the library is still loaded";
  if (left != nullptr) dlclose(left);
}

}  // namespace
