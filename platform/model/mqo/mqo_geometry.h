// A .mqo object as read from the file, and the geometry made from it: its frame, mirrored
// copies, smoothing by the facet angle, and the conversion to our left-handed world.
#pragma once

#include <string>
#include <vector>

#include "platform/model/model_data.h"

namespace mirage::mqo {

// One point of a face: its vertex and what the face gives it there.
struct Corner {
  uint32_t vertex;
  float u = 0, v = 0;
  uint32_t color = 0xffffffff;
};

// A face's points are `count` corners of its object's corner list from `first` on: one list
// for all faces, so that reading a face allocates nothing of its own.
struct Face {
  uint32_t first = 0, count = 0;
  int32_t material = -1;  // as written; checked against the material count when built
  size_t line = 0;
};

struct Object {
  std::string name;
  int depth = 0;
  bool visible = true;
  bool smooth = true;
  float facet = 59.5f;
  int mirror = 0;              // 0 none, 1 separate halves, 2 connected
  int mirrorAxes = 0;          // bit mask: 1 X, 2 Y, 4 Z
  float mirrorDistance = -1;   // < 0: no limit
  std::vector<Vec3> vertices;  // file coordinates (right-handed)
  std::vector<Face> faces;
  std::vector<Corner> corners;  // the faces' points, face after face
  bool hasColors = false;
};

// Adds the object's frame (parent from `depth` through `parents`, the latest frame of each
// level) and, unless the object is hidden, its mesh. Throws MqoError for a face index past the
// vertex list.
void addObject(Object& obj, std::vector<int32_t>& parents, ModelData& model);

}  // namespace mirage::mqo
