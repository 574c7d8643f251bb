// Names that are not files: a folder given as a model or image, and a model whose texture name
// leads to a device that never ends. Each load fails (or goes untextured) with a reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/image/image.h"
#include "platform/model/model_data.h"

namespace {

namespace fs = std::filesystem;

class BadPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mirage-paths-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(BadPaths, AFolderIsNoModelAndNoImage) {
  fs::create_directories(dir_ / "stage.mqo");
  std::string error;
  EXPECT_EQ(mirage::loadModelData((dir_ / "stage.mqo").string(), &error), nullptr);
  EXPECT_EQ(error, "is a folder, not a file");
  error.clear();
  EXPECT_EQ(mirage::decodeImageFile((dir_ / "stage.mqo").string(), &error), nullptr);
  EXPECT_EQ(error, "is a folder, not a file");
}

TEST_F(BadPaths, ATextureThatIsADeviceIsNotRead) {
  // Enough "../" to climb from the temporary folder to the root, then into /dev.
  std::string climb;
  for (int i = 0; i < 32; ++i) climb += "../";
  std::ofstream(dir_ / "stage.mqo") << "Metasequoia Document\nFormat Text Ver 1.0\n"
                                       "Material 1 {\n\t\"m\" col(1 1 1 1) tex(\""
                                    << climb << "dev/zero\")\n}\n"
                                    << "Object \"o\" {\n\tvertex 3 {\n\t\t0 0 0\n\t\t1 0 0\n"
                                       "\t\t0 0 1\n\t}\n\tface 1 {\n\t\t3 V(0 1 2) M(0)\n\t}\n}\n"
                                       "Eof\n";
  std::string error;
  const auto model = mirage::loadModelData((dir_ / "stage.mqo").string(), &error);
  ASSERT_NE(model, nullptr) << error;
  ASSERT_EQ(model->materials.size(), 1u);
  EXPECT_EQ(model->materials[0].texture, nullptr);
  error.clear();
  EXPECT_EQ(mirage::decodeImageFile("/dev/zero", &error), nullptr);
  EXPECT_EQ(error, "not a regular file");
}

}  // namespace
