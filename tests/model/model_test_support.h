// Shared helpers of the model tests: where the test files are, reading them, matrices.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace mirage::test {

// Folder of the model files written by other tools ("" when it is missing).
std::string testdataDir();
std::string fixture(const std::string& name);
std::vector<uint8_t> readBytes(const std::string& path);
// Every model file (.x, .X, .mqo) under testdata/x and testdata/mqo.
std::vector<std::string> testdataModels();

// Skips the test when the testdata folder is missing, or fails it when
// MIRAGE_REQUIRE_TESTDATA=1 asks for the folder to be there.
#define MIRAGE_NEED_TESTDATA()                                                     \
  do {                                                                             \
    if (::mirage::test::testdataDir().empty()) {                                   \
      if (::mirage::test::testdataRequired()) FAIL() << "testdata folder missing"; \
      GTEST_SKIP() << "testdata folder missing";                                   \
    }                                                                              \
  } while (0)
bool testdataRequired();

::testing::AssertionResult matNear(const Mat4& actual, const Mat4& expected, float tol);

}  // namespace mirage::test
