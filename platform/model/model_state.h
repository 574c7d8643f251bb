// What the model operations hold while the platform runs: the model instances behind their
// handles (each with its collision data). A member of the platform's state
// (device/platform_state.h).
#pragma once

#include "platform/core/handles.h"
#include "platform/model/model_data.h"

namespace mirage {

struct ModelState {
  HandleTable<ModelInstance> handles{HandleKind::Model};
};

ModelState& modelState();

}  // namespace mirage
