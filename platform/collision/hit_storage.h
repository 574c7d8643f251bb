// Storage for query results. A freed result's records are kept and handed to the next query,
// so the game's steady stream of queries (a few each frame, a few dozen records each) reuses a
// few blocks instead of asking the heap every time.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace mirage {

// Room for at least `count` records (count > 0); null when memory runs out.
PolyHit* takeHitStorage(size_t count);

// Hands back records that takeHitStorage gave (null is accepted): kept for the next query, or
// freed when enough are kept already or the block is a huge query's.
void returnHitStorage(PolyHit* records);

}  // namespace mirage
