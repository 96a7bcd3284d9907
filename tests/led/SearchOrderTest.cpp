// Open finds the port library by its plain name: LD_LIBRARY_PATH before the
// folder of the program (its RUNPATH). Run by ctest with --expect=fake (a
// stand-in library on LD_LIBRARY_PATH) or --expect=real (the library built
// beside the program).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "LedMatrix.h"

namespace {
std::string g_expect;

TEST(LedSearch, OpenLoadsTheLibraryByName) {
  ASSERT_EQ(theLedMatrix.Open(888), 0);
  EXPECT_TRUE(theLedMatrix.IsActive());
  void* handle = dlopen("libdlportio.so", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr);
  using CountFn = uint32_t (*)();
  auto count = reinterpret_cast<CountFn>(dlsym(handle, "FakePortWriteCount"));
  if (g_expect == "fake") {
    ASSERT_NE(count, nullptr) << "the library beside the program was loaded, not LD_LIBRARY_PATH's";
    theLedMatrix.Refresh();
    EXPECT_EQ(count(), 70u);
  } else {
    EXPECT_EQ(count, nullptr) << "expected the real port library";
    // The real library has exactly one export.
    EXPECT_NE(dlsym(handle, "DlPortWritePortUchar"), nullptr);
    theLedMatrix.Refresh();  // no port here: the writes are dropped, nothing crashes
  }
  dlclose(handle);
}
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--expect=", 9) == 0) g_expect = argv[i] + 9;
  }
  if (g_expect != "fake" && g_expect != "real") {
    std::fprintf(stderr, "usage: led_search_test --expect=fake|real\n");
    return 2;
  }
  return RUN_ALL_TESTS();
}
