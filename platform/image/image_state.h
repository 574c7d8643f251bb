// What the image operations hold while the platform runs: the images behind their handles, and
// how the renderer frees the texture of an image that goes away. A member of the platform's
// state (device/platform_state.h).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/handles.h"
#include "platform/image/image.h"

namespace mirage {

struct ImageSlot {
  std::shared_ptr<Image> image;
};

struct ImageState {
  // Set by the renderer while it runs (setImageGpuReleaseHook). Declared before the table, so
  // that it is still there while the table's images go with the record.
  void (*gpuReleaseHook)(uint32_t texture) = nullptr;
  HandleTable<ImageSlot> handles{HandleKind::Image};
};

ImageState& imageState();

}  // namespace mirage
