/*
 * Builds paths to the model tests' input files, reads them, and compares matrices within a
 * tolerance. Both base folders come from macros set at build time.
 */
#include "model_test_support.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace mirage::test {

namespace fs = std::filesystem;

std::string testdataDir() { return MIRAGE_TESTDATA_DIR; }

std::string fixture(const std::string& name) {
  return std::string(MIRAGE_FIXTURES_DIR) + "/" + name;
}

std::vector<uint8_t> readBytes(const std::string& path) {
  // A file that cannot be opened yields an empty vector, not an error.
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

std::vector<std::string> testdataModels() {
  std::vector<std::string> files;
  const std::string root = testdataDir();
  // Without a root, the loop would search the working directory and throw if x or mqo is missing
  // there.
  if (root.empty()) return files;
  for (const char* sub : {"x", "mqo"})
    for (const auto& e : fs::directory_iterator(fs::path(root) / sub)) {
      std::string ext = e.path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
      if (ext == ".x" || ext == ".mqo") files.push_back(e.path().string());
    }
  // Directory order is unspecified; sorting keeps the list the same between runs.
  std::sort(files.begin(), files.end());
  return files;
}

::testing::AssertionResult matNear(const Mat4& a, const Mat4& e, float tol) {
  // The negated <= makes a NaN on either side a mismatch; a plain > would let it pass.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!(std::fabs(a.m[r][c] - e.m[r][c]) <= tol)) {
        std::ostringstream s;
        s << "element [" << r << "][" << c << "] is " << a.m[r][c] << ", expected " << e.m[r][c]
          << "\nactual:";
        for (int i = 0; i < 4; ++i)
          s << "\n  " << a.m[i][0] << " " << a.m[i][1] << " " << a.m[i][2] << " " << a.m[i][3];
        return ::testing::AssertionFailure() << s.str();
      }
  return ::testing::AssertionSuccess();
}

}  // namespace mirage::test
