// The text mirage-modelinfo prints for a loaded model.
#pragma once

#include <string>

#include "platform/platform_tools.h"

namespace mirage {

std::string modelSummary(const ModelData& model);

}  // namespace mirage
