// Image decoding and image handles (CPU side only).
#include "platform/image/image.h"

#include <stb_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>

#include "platform/core/asset_folders.h"
#include "platform/core/file_kind.h"
#include "platform/core/handles.h"
#include "platform/core/log.h"
#include "platform/image/bmp_length.h"
#include "platform/image/header_size.h"
#include "platform/image/image_state.h"
#include "platform/image/jpeg_tables.h"
#include "platform/image/png_chunks.h"
#include "platform/image/tga_length.h"
#include "platform/platform.h"

namespace mirage {

namespace {

// Images are handed out through shared pointers (a model's materials share them); whoever
// drops the last reference also lets the renderer free its texture object.
std::shared_ptr<Image> makeShared(std::unique_ptr<Image> image) {
  return std::shared_ptr<Image>(image.release(), [](Image* im) {
    void (*release)(uint32_t) = imageState().gpuReleaseHook;
    if (im->gpuTexture != 0 && release) release(im->gpuTexture);
    delete im;
  });
}

HandleTable<ImageSlot>& images() { return imageState().handles; }

// A header may claim any size; past this no texture of the game's is, and decoding it would
// take gigabytes for a file of a few bytes.
bool pastTheSizeLimit(int64_t w, int64_t h) {
  return w > kMaxImageSide || h > kMaxImageSide || w * h > kMaxImagePixels;
}

std::string tooLarge(int64_t w, int64_t h) {
  return "image too large (" + std::to_string(w) + " x " + std::to_string(h) + "; at most " +
         std::to_string(kMaxImageSide) + " on a side and " + std::to_string(kMaxImagePixels) +
         " pixels in all)";
}

}  // namespace

void setImageGpuReleaseHook(void (*hook)(uint32_t texture)) {
  imageState().gpuReleaseHook = hook;
}

std::shared_ptr<Image> decodeImageMemory(const uint8_t* data, size_t size, std::string* error) {
  if (!data || size == 0 || size > 0x7fffffff) {
    if (error) *error = "empty or oversized image file";
    return nullptr;
  }
  // Before the decoder looks at it at all (even its header reader builds the tables).
  std::string jpegReason;
  if (!jpegHuffmanTablesFit(data, size, &jpegReason)) {
    if (error) *error = "corrupt JPEG: " + jpegReason;
    return nullptr;
  }
  std::string pngReason;
  if (!pngChunksFit(data, size, &pngReason)) {
    if (error) *error = "corrupt PNG: " + pngReason;
    return nullptr;
  }
  // The decoder's header reader refuses a PNG or JPEG side past its limit as an unknown
  // type, so their stated size is checked first.
  int64_t statedW = 0, statedH = 0;
  if (statedPngOrJpegSize(data, size, &statedW, &statedH) && pastTheSizeLimit(statedW, statedH)) {
    if (error) *error = tooLarge(statedW, statedH);
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  const int len = static_cast<int>(size);
  if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
    if (error) *error = std::string("not a readable image (") + stbi_failure_reason() + ")";
    return nullptr;
  }
  if (pastTheSizeLimit(w, h)) {
    if (error) *error = tooLarge(w, h);
    return nullptr;
  }
  std::string shortReason;
  if (!looksLikeOtherImageFormat(data, size) && !tgaHasAllItsData(data, size, &shortReason)) {
    if (error) *error = "truncated TGA: " + shortReason;
    return nullptr;
  }
  if (!bmpHasAllItsData(data, size, &shortReason)) {
    if (error) *error = "truncated BMP: " + shortReason;
    return nullptr;
  }
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (!pixels) {
    if (error) *error = std::string("cannot decode image (") + stbi_failure_reason() + ")";
    return nullptr;
  }
  auto image = std::make_unique<Image>();
  image->width = w;
  image->height = h;
  image->rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return makeShared(std::move(image));
}

std::shared_ptr<Image> decodeImageFile(const std::string& path, std::string* error) {
  // A folder or a device would be read as an empty or an endless file.
  const std::string notAFile = notARegularFile(path);
  if (!notAFile.empty()) {
    if (error) *error = notAFile;
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open the file";
    return nullptr;
  }
  // Read whole at its size, not byte by byte.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0) {
    if (error) *error = "cannot read the file";
    return nullptr;
  }
  // A file too large for memory is refused like any other that does not decode.
  try {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
      if (error) *error = "cannot read the file";
      return nullptr;
    }
    return decodeImageMemory(bytes.data(), bytes.size(), error);
  } catch (const std::bad_alloc&) {
    if (error) *error = "out of memory while reading the image";
    return nullptr;
  }
}

Image* imageFromHandle(int32_t handle) {
  ImageSlot* slot = images().get(handle);
  return slot ? slot->image.get() : nullptr;
}

std::shared_ptr<Image> decodeAsset(const char* file) {
  std::string error, searched;
  std::shared_ptr<Image> image = decodeImageFile(findAsset(file, &searched), &error);
  if (!image) logFailure("%s: %s%s", file, error.c_str(), lookedIn(searched).c_str());
  return image;
}

}  // namespace mirage

using namespace mirage;

int loadImage(const char* file, int /*flags*/) {
  if (!file) return -1;
  std::shared_ptr<Image> image = decodeAsset(file);
  if (!image) return -1;
  auto slot = std::make_unique<ImageSlot>();
  slot->image = std::move(image);
  const int handle = images().add(std::move(slot));
  if (handle < 0) logLine("%s: too many images open", file);
  return handle;
}

int deleteImage(int image, int /*flags*/) {
  return images().remove(image) ? 0 : -1;
}
