// Names that are not files: a folder or a device given as a model or image, and a model whose
// texture name leads to a device that never ends. Each load fails (or goes untextured) with a
// reason, before reading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "platform/platform_tools.h"
#include "support/portable.h"

namespace {

namespace fs = std::filesystem;

class BadPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::makeTempFolder("mirage-paths");
    ASSERT_FALSE(dir_.empty());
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

// The system's devices and a pipe, which read as empty, never end or wait for a writer.
TEST_F(BadPaths, ADeviceOrAPipeIsNoModelAndNoImage) {
  std::vector<std::string> devices = {testsupport::kNullDevice};
#ifdef _WIN32
  // Reserved names are devices in every folder and with any extension.
  devices.push_back("CON");
  devices.push_back((dir_ / "nul.txt").string());
  devices.push_back((dir_ / "aux.png").string());
  const std::string pipe = "\\\\.\\pipe\\" + dir_.filename().string();
  const HANDLE server = CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE,
                                         PIPE_UNLIMITED_INSTANCES, 512, 512, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  devices.push_back(pipe);
#else
  devices.push_back("/dev/zero");
  const std::string pipe = (dir_ / "pipe.x").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  devices.push_back(pipe);
#endif
  for (const std::string& device : devices) {
    std::string error;
    EXPECT_EQ(mirage::loadModelData(device, &error), nullptr) << device;
    EXPECT_EQ(error, "not a regular file") << device;
    error.clear();
    EXPECT_EQ(mirage::decodeImageFile(device, &error), nullptr) << device;
    EXPECT_EQ(error, "not a regular file") << device;
  }
#ifdef _WIN32
  CloseHandle(server);
#endif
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
