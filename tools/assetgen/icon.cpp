/*
 * Draws the program's icon from one list of shapes, both as SVG text and as an anti-aliased
 * picture. iconShapes lists the shapes from back to front. buildIconSvg writes them as elements in
 * that order, while buildIconPicture tests sample points against the same list and layers the
 * colours that hit. The two outputs agree only while svgElement and paint describe the same
 * geometry as inside and onOutline, so a new shape kind or property has to be added on both sides.
 */
#include "icon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace assetgen {

namespace {

// In the drawing's units, with y growing downward as in SVG.
struct Point {
  double x, y;
};

struct Colour {
  uint8_t r, g, b;
};

// One shape of the icon, filled and then outlined (where it has an outline), as SVG paints it.
struct Shape {
  // Selects which of the geometry fields below are read; the others keep their defaults and are
  // ignored.
  enum class Kind { Box, Polygon, Circle, Ellipse } kind = Kind::Box;
  std::vector<Point> points;  // Polygon: its corners
  double x = 0, y = 0, width = 0, height = 0, corner = 0;  // Box: its place and corner radius
  double cx = 0, cy = 0, rx = 0, ry = 0;                  // Circle (rx), Ellipse
  Colour fill{};
  double fillOpacity = 1;
  Colour stroke{};
  double strokeWidth = 0;  // 0: no outline
};

Shape shapeOf(Shape::Kind kind) {
  Shape s;
  s.kind = kind;
  return s;
}

constexpr Colour kNight{0x1c, 0x2a, 0x3c};
constexpr Colour kSky{0x38, 0x50, 0x6e};
constexpr Colour kLightTile{0xc8, 0xc2, 0xb0};
constexpr Colour kDarkTile{0x5a, 0x64, 0x70};
constexpr Colour kCamouflage{0x9f, 0xe8, 0xff};
constexpr Colour kOutline{0xd8, 0xf6, 0xff};
constexpr Colour kShadow{0, 0, 0};

// One square of the yard's checker, drawn in perspective toward a horizon at y = 36: rows get
// flatter and narrower as they go back.
Shape floorTile(int column, int row) {
  const double horizon = 36, bottom = 58;
  // Squaring r / 4 puts the row edges at y 36, 37.375, 41.5, 48.375 and 58, so each row is taller
  // than the one behind it.
  const auto depth = [&](int r) { return horizon + (bottom - horizon) * (r / 4.0) * (r / 4.0); };
  const auto across = [&](int c, double y) {
    const double spread = (y - horizon) / (bottom - horizon);
    // Column edge 3 is the centre line, x = 32. A tile is 16 * 0.35 = 5.6 wide at the horizon and
    // 16 at the bottom. Outer edges are cut at the clamp: at y = 58, edges 0 and 1 would fall at
    // -16 and 0 and both land on 4, so the front left tile becomes a triangle.
    const double x = 32 + (c - 3) * 16 * (0.35 + 0.65 * spread);
    return std::clamp(x, 4.0, 60.0);  // inside the icon's rounded frame
  };
  const double y0 = depth(row), y1 = depth(row + 1);
  Shape tile = shapeOf(Shape::Kind::Polygon);
  tile.points = {{across(column, y0), y0}, {across(column + 1, y0), y0},
                 {across(column + 1, y1), y1}, {across(column, y1), y1}};
  tile.fill = (column + row) % 2 ? kLightTile : kDarkTile;
  return tile;
}

std::vector<Shape> iconShapes() {
  std::vector<Shape> shapes;
  Shape frame = shapeOf(Shape::Kind::Box);
  frame.width = frame.height = kIconSize;
  frame.corner = 10;
  frame.fill = kNight;
  shapes.push_back(frame);
  Shape sky = shapeOf(Shape::Kind::Box);
  // The lower edge, 24 + 12 = 36, meets the horizon in floorTile; move them together.
  sky.x = 4, sky.y = 24, sky.width = 56, sky.height = 12;
  sky.fill = kSky;
  shapes.push_back(sky);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 6; ++column) shapes.push_back(floorTile(column, row));
  // The character: head, body and legs, filled faintly and outlined, as the camouflage bends
  // the yard seen through it.
  Shape head = shapeOf(Shape::Kind::Circle);
  // With its outline the head reaches down to 15 + 5.5 + 0.75 = 21.25, just where the body's
  // outline starts at 22 - 0.75.
  head.cx = 32, head.cy = 15, head.rx = 5.5;
  Shape body = shapeOf(Shape::Kind::Polygon);
  body.points = {{25, 22}, {39, 22}, {42, 38}, {36, 38}, {35, 54}, {31, 54},
                 {30, 42}, {29, 54}, {25, 54}, {24, 38}, {18, 38}};
  for (Shape* s : {&head, &body}) {
    s->fill = kCamouflage;
    s->fillOpacity = 0.25;
    s->stroke = kOutline;
    s->strokeWidth = 1.5;
    shapes.push_back(*s);
  }
  // Added last, so it also darkens the feet, which end at y 54 within its span of 52.5 to 57.5.
  Shape shadow = shapeOf(Shape::Kind::Ellipse);
  shadow.cx = 32, shadow.cy = 55, shadow.rx = 9, shadow.ry = 2.5;
  shadow.fill = kShadow;
  shadow.fillOpacity = 0.35;
  shapes.push_back(shadow);
  return shapes;
}

// Two decimals without trailing zeros: 5.50 becomes 5.5 and 10.00 becomes 10. The point stops the
// stripping, so the zeros of a whole number survive.
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string paint(const Shape& s) {
  char text[160];
  std::snprintf(text, sizeof text, " fill=\"#%02x%02x%02x\"", s.fill.r, s.fill.g, s.fill.b);
  std::string out = text;
  if (s.fillOpacity < 1) out += " fill-opacity=\"" + number(s.fillOpacity) + "\"";
  if (s.strokeWidth > 0) {
    std::snprintf(text, sizeof text,
                  " stroke=\"#%02x%02x%02x\" stroke-width=\"%s\" stroke-linejoin=\"round\"",
                  s.stroke.r, s.stroke.g, s.stroke.b, number(s.strokeWidth).c_str());
    out += text;
  }
  return out;
}

std::string svgElement(const Shape& s) {
  switch (s.kind) {
    case Shape::Kind::Box:
      return "<rect x=\"" + number(s.x) + "\" y=\"" + number(s.y) + "\" width=\"" +
             number(s.width) + "\" height=\"" + number(s.height) + "\"" +
             (s.corner > 0 ? " rx=\"" + number(s.corner) + "\"" : "") + paint(s) + "/>\n";
    case Shape::Kind::Polygon: {
      std::string d;
      for (const Point& p : s.points) d += (d.empty() ? "M" : "L") + number(p.x) + " " + number(p.y);
      return "<path d=\"" + d + "Z\"" + paint(s) + "/>\n";
    }
    case Shape::Kind::Circle:
      return "<circle cx=\"" + number(s.cx) + "\" cy=\"" + number(s.cy) + "\" r=\"" +
             number(s.rx) + "\"" + paint(s) + "/>\n";
    case Shape::Kind::Ellipse:
      return "<ellipse cx=\"" + number(s.cx) + "\" cy=\"" + number(s.cy) + "\" rx=\"" +
             number(s.rx) + "\" ry=\"" + number(s.ry) + "\"" + paint(s) + "/>\n";
  }
  return "";
}

double segmentDistance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  // Position of the nearest point along a to b, clamped to the ends. For a (0,0), b (4,0) and p
  // (7,4), t is 1.75, cut to 1, and the distance is 5. A segment of no length is measured from a.
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool inside(const Shape& s, Point p) {
  switch (s.kind) {
    case Shape::Kind::Box: {
      if (p.x < s.x || p.y < s.y || p.x > s.x + s.width || p.y > s.y + s.height) return false;
      // In a corner's square, within its quarter circle.
      const double r = s.corner;
      // The nearest point of the box shrunk by r on each side; clamp needs the box to be at least
      // 2 * r wide and high. With r = 10 at the origin, (2,2) is 11.3 from (10,10) and so outside.
      // With r = 0 the distance is 0 and the whole box passes.
      const double nx = std::clamp(p.x, s.x + r, s.x + s.width - r);
      const double ny = std::clamp(p.y, s.y + r, s.y + s.height - r);
      return std::hypot(p.x - nx, p.y - ny) <= r;
    }
    case Shape::Kind::Polygon: {
      bool in = false;  // even-odd, as a ray to the right crosses the edges
      for (size_t i = 0, j = s.points.size() - 1; i < s.points.size(); j = i++) {
        const Point a = s.points[i], b = s.points[j];
        // The first test is false for a horizontal edge, so the division never sees b.y == a.y. It
        // also counts a corner shared by two edges consistently.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
          in = !in;
      }
      return in;
    }
    case Shape::Kind::Circle:
      return std::hypot(p.x - s.cx, p.y - s.cy) <= s.rx;
    case Shape::Kind::Ellipse: {
      const double u = (p.x - s.cx) / s.rx, v = (p.y - s.cy) / s.ry;
      return u * u + v * v <= 1;
    }
  }
  return false;
}

// Within half the outline's width of the shape's edge (round joins, as the SVG asks).
bool onOutline(const Shape& s, Point p) {
  const double half = s.strokeWidth / 2;
  if (s.kind == Shape::Kind::Circle) return std::abs(std::hypot(p.x - s.cx, p.y - s.cy) - s.rx) <= half;
  // Boxes and ellipses get no outline in the picture, though paint writes one for any kind with a
  // strokeWidth; giving them one needs a branch here.
  if (s.kind != Shape::Kind::Polygon) return false;
  for (size_t i = 0, j = s.points.size() - 1; i < s.points.size(); j = i++)
    if (segmentDistance(p, s.points[j], s.points[i]) <= half) return true;
  return false;
}

// Premultiplied colour of one sample; `over` lays a colour of the given opacity on top.
struct Sample {
  double r = 0, g = 0, b = 0, a = 0;
  void over(Colour c, double alpha) {
    // The old colour already carries its alpha, so it is only scaled by what shows through. Red
    // 159 at 0.25 over opaque 28 gives 39.75 + 21 = 60.75, and a stays 1.
    r = c.r * alpha + r * (1 - alpha);
    g = c.g * alpha + g * (1 - alpha);
    b = c.b * alpha + b * (1 - alpha);
    a = alpha + a * (1 - alpha);
  }
};

}  // namespace

std::string buildIconSvg() {
  // The size is written out here, while the frame and the picture's scale use kIconSize; the two
  // must agree.
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
                    "viewBox=\"0 0 64 64\">\n";
  for (const Shape& s : iconShapes()) svg += svgElement(s);
  return svg + "</svg>\n";
}

Picture buildIconPicture(int size) {
  const std::vector<Shape> shapes = iconShapes();
  // Samples a side per pixel: a large picture's pixels are small in the drawing's units.
  const int kSamples = size <= 64 ? 8 : size <= 256 ? 4 : 2;
  const double unit = static_cast<double>(kIconSize) / size;  // of the drawing, per pixel
  Picture picture(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Sample sum;
      for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
          // Samples sit at the centres of a pixel's sub-squares: with 8 a side, at 0.0625, 0.1875
          // and so on to 0.9375.
          const Point p{(x + (i + 0.5) / kSamples) * unit, (y + (j + 0.5) / kSamples) * unit};
          Sample s;
          for (const Shape& shape : shapes) {
            if (inside(shape, p)) s.over(shape.fill, shape.fillOpacity);
            if (shape.strokeWidth > 0 && onOutline(shape, p)) s.over(shape.stroke, 1);
          }
          sum.r += s.r, sum.g += s.g, sum.b += s.b, sum.a += s.a;
        }
      }
      const double n = kSamples * kSamples;
      const double a = sum.a / n;
      // Divides the mean by the coverage to undo the premultiplying, or edge pixels would darken.
      // If half the samples are opaque red 28 and half empty, the mean is 14, a is 0.5 and the
      // channel is 28 again. A fully empty pixel gives 0 instead of dividing by zero.
      const auto channel = [&](double premultiplied) {
        return static_cast<uint8_t>(
            a > 0 ? std::clamp(std::lround(premultiplied / n / a), 0L, 255L) : 0);
      };
      picture.at(x, y) = {channel(sum.r), channel(sum.g), channel(sum.b),
                          static_cast<uint8_t>(std::lround(255 * a))};
    }
  }
  return picture;
}

}  // namespace assetgen
