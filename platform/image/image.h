// Decoded images (CPU side). The renderer uploads them lazily; nothing here touches GL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mirage {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first
  // Owned by the renderer: its texture object for this image (0 until first use).
  uint32_t gpuTexture = 0;
};

// Largest image decoded: 16384 on a side and 4096 x 4096 pixels in all.
constexpr int kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = int64_t(4096) * 4096;

// Decodes TGA, PNG, BMP or JPEG. On failure returns null and sets *error to the reason.
std::shared_ptr<Image> decodeImageFile(const std::string& path, std::string* error);
// Decodes an asset file found in the asset folders; null, with a Log.txt line naming the file
// and the reason, when it cannot.
std::shared_ptr<Image> decodeAsset(const char* file);
std::shared_ptr<Image> decodeImageMemory(const uint8_t* data, size_t size, std::string* error);

// The image behind an image handle, or null.
Image* imageFromHandle(int32_t handle);

// The renderer registers how to free the texture object of an image that goes away (the last
// reference dropped: deleteImage, a model's data released, the platform's state ending).
void setImageGpuReleaseHook(void (*hook)(uint32_t texture));

}  // namespace mirage
