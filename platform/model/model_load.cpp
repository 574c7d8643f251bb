// loadModelData: reads a model file, picks the reader by its header, then loads the textures
// its materials name (beside the model file).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>

#include "platform/core/file_kind.h"
#include "platform/core/log.h"
#include "platform/core/printable.h"
#include "platform/model/model_data.h"
#include "platform/model/mqo/mqo_reader.h"
#include "platform/model/xfile/x_reader.h"

namespace mirage {

namespace {

// Model files beyond this size are refused rather than read into memory.
constexpr long kMaxModelFileBytes = 512L * 1024 * 1024;

bool readFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
  // A folder opens like a file here and claims an absurd size; a device never ends.
  *error = notARegularFile(path);
  if (!error->empty()) return false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *error = "cannot open the file";
    return false;
  }
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  if (size < 0 || size > kMaxModelFileBytes) {
    std::fclose(f);
    *error = size < 0 ? "cannot read the file" : "file too large";
    return false;
  }
  bytes->resize(static_cast<size_t>(size));
  const size_t got = size > 0 ? std::fread(bytes->data(), 1, bytes->size(), f) : 0;
  std::fclose(f);
  if (got != bytes->size()) {
    *error = "cannot read the file";
    return false;
  }
  return true;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Texture names come from Windows tools: backslashes (sometimes doubled) as separators.
std::string portablePath(const std::string& name) {
  std::string out;
  for (char c : name) {
    const char d = c == '\\' ? '/' : c;
    if (d == '/' && !out.empty() && out.back() == '/') continue;
    out.push_back(d);
  }
  return out;
}

bool fileExists(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

// Where a texture named in the model is: relative to the model's folder, or failing that
// its bare file name beside the model (absolute paths of the author's machine).
std::string texturePath(const std::string& modelPath, const std::string& name) {
  const std::string folder = folderOf(modelPath);
  const std::string rel = portablePath(name);
  if (!rel.empty() && rel[0] != '/' && !(rel.size() > 1 && rel[1] == ':')) {
    if (fileExists(folder + rel)) return folder + rel;
  }
  const size_t slash = rel.find_last_of('/');
  return folder + (slash == std::string::npos ? rel : rel.substr(slash + 1));
}

void loadTextures(ModelData& model) {
  std::map<std::string, std::shared_ptr<Image>> loaded;
  std::map<std::string, bool> failed;
  for (Material& m : model.materials) {
    if (m.textureName.empty()) continue;
    if (loaded.count(m.textureName)) {
      m.texture = loaded[m.textureName];
      continue;
    }
    if (failed.count(m.textureName)) continue;
    std::string error;
    m.texture = decodeImageFile(texturePath(model.file, m.textureName), &error);
    if (m.texture) {
      loaded[m.textureName] = m.texture;
    } else {
      failed[m.textureName] = true;
      logFailure("%s: texture %s: %s; drawn untextured", model.file.c_str(),
                 shortened(m.textureName).c_str(), error.c_str());
    }
  }
}

}  // namespace

std::shared_ptr<ModelData> parseModelMemory(const uint8_t* data, size_t size,
                                            const std::string& path, std::string* error) {
  std::string localError;
  std::string& err = error ? *error : localError;
  auto model = std::make_shared<ModelData>();
  model->file = path;
  bool ok = false;
  // Out of memory anywhere in the reading (a file that declares billions of vertices, or its
  // textures) refuses the file like any other fault.
  try {
    static const char kMqoMagic[] = "Metasequoia Document";
    if (size >= 4 && std::memcmp(data, "xof ", 4) == 0) {
      ok = xfile::readXFile(data, size, *model, &err);
    } else if (size >= sizeof kMqoMagic - 1 &&
               std::memcmp(data, kMqoMagic, sizeof kMqoMagic - 1) == 0) {
      ok = mqo::readMqoFile(data, size, *model, &err);
    } else {
      err = "offset 0: not a .x or .mqo model file";
    }
    if (ok) loadTextures(*model);
  } catch (const std::bad_alloc&) {
    err = "offset 0: out of memory while reading the model";
    ok = false;
  }
  if (!ok) return nullptr;
  return model;
}

std::shared_ptr<ModelData> loadModelData(const std::string& path, std::string* error) {
  std::string localError;
  std::string& err = error ? *error : localError;
  std::vector<uint8_t> bytes;
  try {
    if (!readFile(path, &bytes, &err)) return nullptr;
  } catch (const std::bad_alloc&) {
    err = "out of memory while reading the file";
    return nullptr;
  }
  return parseModelMemory(bytes.data(), bytes.size(), path, &err);
}

}  // namespace mirage
