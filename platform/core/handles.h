// Handle tables: every object the platform hands out is reached through a positive int32
// handle that encodes its kind, its slot and a generation counter, so a stale handle (the
// slot was freed and reused) or a handle of another kind is recognised and refused.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace mirage {

enum class HandleKind : int32_t {
  Model = 1,
  Image = 2,
  Screen = 3,
  VertexShader = 4,
  PixelShader = 5,
  Sound = 6,
  Voice = 7,
};

// Bits 24-30 kind, bits 12-23 generation (never 0), bits 0-11 slot: at most 4096 live objects
// of one kind.
constexpr int32_t kHandleSlotBits = 12;
constexpr int32_t kHandleMaxSlots = 1 << kHandleSlotBits;
constexpr int32_t kHandleGenerationBits = 12;

// The generation of the next handle of a kind, 1..4095 in turn. It is counted over the whole
// process, not per table: the tables belong to the platform's state and are made afresh with
// every run, and a handle kept from an earlier run must still be refused rather than taken for
// whatever object now sits in its slot. Two handles of a kind differ unless 4095 others of that
// kind were handed out between them.
int32_t nextHandleGeneration(HandleKind kind);

template <typename T>
class HandleTable {
 public:
  explicit HandleTable(HandleKind kind) : kind_(kind) {}

  // Stores the object and returns its handle, or -1 when the table is full.
  int32_t add(std::unique_ptr<T> object) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (!entries_[i].object) return place(static_cast<int32_t>(i), std::move(object));
    }
    if (entries_.size() >= static_cast<size_t>(kHandleMaxSlots)) return -1;
    entries_.push_back(Entry{});
    return place(static_cast<int32_t>(entries_.size() - 1), std::move(object));
  }

  // The live object behind the handle, or null for -1, a stale handle or another kind.
  T* get(int32_t handle) const {
    const Entry* e = entry(handle);
    return e ? e->object.get() : nullptr;
  }

  // Releases the object; false when the handle was not live.
  bool remove(int32_t handle) {
    Entry* e = const_cast<Entry*>(entry(handle));
    if (!e) return false;
    e->object.reset();
    return true;
  }

  void clear() {
    for (auto& e : entries_) e.object.reset();
  }

  size_t liveCount() const {
    size_t n = 0;
    for (const auto& e : entries_) n += e.object ? 1 : 0;
    return n;
  }

  // Visits every live object (used at shutdown to release GPU resources in order).
  template <typename F>
  void forEach(F&& f) {
    for (auto& e : entries_)
      if (e.object) f(*e.object);
  }

 private:
  struct Entry {
    std::unique_ptr<T> object;
    int32_t generation = 0;
  };

  int32_t place(int32_t slot, std::unique_ptr<T> object) {
    Entry& e = entries_[slot];
    e.generation = nextHandleGeneration(kind_);
    e.object = std::move(object);
    return (static_cast<int32_t>(kind_) << 24) | (e.generation << kHandleSlotBits) | slot;
  }

  const Entry* entry(int32_t handle) const {
    if (handle <= 0) return nullptr;
    if (((handle >> 24) & 0x7F) != static_cast<int32_t>(kind_)) return nullptr;
    const int32_t slot = handle & (kHandleMaxSlots - 1);
    const int32_t generation = (handle >> kHandleSlotBits) & ((1 << kHandleGenerationBits) - 1);
    if (slot >= static_cast<int32_t>(entries_.size())) return nullptr;
    const Entry& e = entries_[slot];
    if (!e.object || e.generation != generation) return nullptr;
    return &e;
  }

  HandleKind kind_;
  std::vector<Entry> entries_;
};

}  // namespace mirage
