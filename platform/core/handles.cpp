#include "platform/core/handles.h"

#include <atomic>

namespace mirage {

int32_t nextHandleGeneration(HandleKind kind) {
  // One count per kind (the kind is 7 bits of the handle); loaders may run on several threads.
  static std::atomic<uint32_t> handedOut[128];
  constexpr uint32_t kGenerations = (1u << kHandleGenerationBits) - 1;
  const uint32_t n = handedOut[static_cast<uint32_t>(kind) & 127].fetch_add(1);
  return static_cast<int32_t>(n % kGenerations + 1);
}

}  // namespace mirage
