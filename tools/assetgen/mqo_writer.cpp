/*
 * Turns a document held in memory into Metasequoia text: a fixed scene block, the material list,
 * then each object with its vertices and triangles. Faces refer to materials and vertices by
 * position, so both lists are written in the order they are held. Numbers with a fraction go
 * through one formatter, which fixes the decimals for each kind of value.
 */
#include "mqo_writer.h"

#include <cstdio>

namespace assetgen {
namespace {

std::string fmt(const char* format, double v) {
  char buf[48];
  // Clears the sign of tiny negatives: -1e-9 would otherwise print as -0.0000 under %.4f.
  if (std::fabs(v) < 5e-7) v = 0;
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

}  // namespace

std::string formatMqo(const MqoDocument& document) {
  std::string out;
  // The line ends are already CRLF here, so the text has to be saved in binary mode.
  auto line = [&](const std::string& s) { out += s + "\r\n"; };
  line("Metasequoia Document");
  line("Format Text Ver 1.1");
  line("");
  line("Scene {");
  line("\tpos 0.0000 0.0000 1500.0000");
  line("\tlookat 0.0000 0.0000 0.0000");
  line("\thead -0.5236");
  line("\tpich 0.5236");
  line("\tortho 0");
  line("\tzoom2 5.0000");
  line("\tamb 0.250 0.250 0.250");
  line("}");
  line("Material " + std::to_string(document.materials.size()) + " {");
  for (const MqoMaterial& m : document.materials) {
    std::string s = "\t\"" + m.name + "\" shader(3) col(" + fmt("%.3f", m.rgba[0]) + " " +
                    fmt("%.3f", m.rgba[1]) + " " + fmt("%.3f", m.rgba[2]) + " " +
                    fmt("%.3f", m.rgba[3]) + ") dif(" + fmt("%.3f", m.diffuse) + ") amb(" +
                    fmt("%.3f", m.ambient) + ") emi(" + fmt("%.3f", m.emissive) + ") spc(" +
                    fmt("%.3f", m.specular) + ") power(" + fmt("%.2f", m.power) + ")";
    if (!m.texture.empty()) s += " tex(\"" + m.texture + "\")";
    line(s);
  }
  line("}");
  for (const MqoObject& o : document.objects) {
    line("Object \"" + o.name + "\" {");
    line("\tdepth 0");
    line("\tfolding 0");
    line("\tscale 1.000000 1.000000 1.000000");
    line("\trotation 0.000000 0.000000 0.000000");
    line("\ttranslation 0.000000 0.000000 0.000000");
    line("\tvisible 15");
    line("\tlocking 0");
    line("\tshading 0");
    line("\tfacet 30.0");
    line("\tcolor 0.898 0.498 0.698");
    line("\tcolor_type 0");
    line("\tvertex " + std::to_string(o.vertices.size()) + " {");
    for (const V3& v : o.vertices) {
      line("\t\t" + fmt("%.4f", v.x) + " " + fmt("%.4f", v.y) + " " + fmt("%.4f", v.z));
    }
    line("\t}");
    line("\tface " + std::to_string(o.triangles.size()) + " {");
    for (const MqoTriangle& t : o.triangles) {
      // The indices count from 0 within this object's own vertices and are written unchecked, in
      // the caller's corner order.
      std::string s = "\t\t3 V(" + std::to_string(t.v[0]) + " " + std::to_string(t.v[1]) + " " +
                      std::to_string(t.v[2]) + ") M(" + std::to_string(t.material) + ") UV(";
      for (int c = 0; c < 3; ++c) {
        // Gives "u0 v0 u1 v1 u2 v2)", the bracket closing after the third corner.
        s += fmt("%.5f", t.uv[c][0]) + " " + fmt("%.5f", t.uv[c][1]) + (c < 2 ? " " : ")");
      }
      line(s);
    }
    line("\t}");
    line("}");
  }
  line("Eof");
  return out;
}

}  // namespace assetgen
