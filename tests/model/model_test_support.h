// Shared helpers of the model tests: where the test files are, reading them, matrices.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace mirage::test {

// Folder of the model files written by other tools (tests/data).
std::string testdataDir();
std::string fixture(const std::string& name);
std::vector<uint8_t> readBytes(const std::string& path);
// Every model file (.x, .X, .mqo) under testdata/x and testdata/mqo.
std::vector<std::string> testdataModels();

::testing::AssertionResult matNear(const Mat4& actual, const Mat4& expected, float tol);

}  // namespace mirage::test
