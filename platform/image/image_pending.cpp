// Placeholders for image loading until it lands: every call fails.
#include "platform/image/image.h"
#include "platform/platform.h"

int loadImage(const char*, int) { return -1; }
int deleteImage(int, int) { return -1; }

namespace mirage {
std::shared_ptr<Image> decodeImageFile(const std::string&, std::string* error) {
  if (error) *error = "image loading is not built yet";
  return nullptr;
}
std::shared_ptr<Image> decodeImageMemory(const uint8_t*, size_t, std::string* error) {
  if (error) *error = "image loading is not built yet";
  return nullptr;
}
Image* imageFromHandle(int32_t) { return nullptr; }
void imagesReleaseAll() {}
}  // namespace mirage
