// The text mirage-modelinfo prints for a loaded model.
#pragma once

#include <string>

#include "platform/model/model_data.h"

namespace mirage {

std::string modelSummary(const ModelData& model);

}  // namespace mirage
