// Result blocks carry their room in a header in front of the records; a few freed blocks are
// kept per thread (queries may run on any thread that owns its collision data).
#include "platform/collision/hit_storage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace mirage {

namespace {

struct alignas(16) BlockHeader {
  size_t room;  // records the block holds
};

// Every block holds at least this many records (more than a game query finds), so the kept
// blocks fit nearly every query; blocks of more than kLargestKept are never kept.
constexpr size_t kSmallestBlock = 64;
constexpr size_t kLargestKept = 4096;
constexpr int kKeptBlocks = 4;

BlockHeader* headerOf(PolyHit* records) {
  return reinterpret_cast<BlockHeader*>(records) - 1;
}

PolyHit* recordsOf(BlockHeader* block) {
  return reinterpret_cast<PolyHit*>(block + 1);
}

struct KeptBlocks {
  BlockHeader* block[kKeptBlocks] = {};
  int count = 0;
  ~KeptBlocks() {
    for (int i = 0; i < count; ++i) std::free(block[i]);
  }
};

thread_local KeptBlocks tKept;

}  // namespace

PolyHit* takeHitStorage(size_t count) {
  KeptBlocks& kept = tKept;
  for (int i = kept.count - 1; i >= 0; --i) {
    BlockHeader* b = kept.block[i];
    if (b->room < count) continue;
    kept.block[i] = kept.block[--kept.count];
    return recordsOf(b);
  }
  const size_t room = std::max(count, kSmallestBlock);
  if (room > (SIZE_MAX - sizeof(BlockHeader)) / sizeof(PolyHit)) return nullptr;
  auto* b = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + room * sizeof(PolyHit)));
  if (!b) return nullptr;
  b->room = room;
  return recordsOf(b);
}

void returnHitStorage(PolyHit* records) {
  if (!records) return;
  BlockHeader* b = headerOf(records);
  KeptBlocks& kept = tKept;
  if (kept.count < kKeptBlocks && b->room <= kLargestKept) {
    kept.block[kept.count++] = b;
    return;
  }
  std::free(b);
}

}  // namespace mirage
