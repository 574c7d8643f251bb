// Writes a Metasequoia text document (Ver 1.1) of triangle objects.
#pragma once

#include <string>
#include <vector>

#include "geometry.h"

namespace assetgen {

struct MqoMaterial {
  std::string name;
  double rgba[4] = {1, 1, 1, 1};
  double diffuse = 0.8, ambient = 0.6, emissive = 0.2, specular = 0, power = 5;
  std::string texture;  // file beside the document, "" for none
};

struct MqoTriangle {
  int v[3];
  int material;
  double uv[3][2];  // origin top left
};

struct MqoObject {
  std::string name;
  std::vector<V3> vertices;  // in the document's own (right-handed) coordinates
  std::vector<MqoTriangle> triangles;
};

struct MqoDocument {
  std::vector<MqoMaterial> materials;
  std::vector<MqoObject> objects;
};

// The whole document, CRLF line ends.
std::string formatMqo(const MqoDocument& document);

}  // namespace assetgen
