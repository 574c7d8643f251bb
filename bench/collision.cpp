// mirage-bench-collision: the stage queries the game makes every frame, through our grid,
// through testing every polygon, and (when Bullet is installed) through Bullet's BVH with
// the same exact test after it.
//
//   SphereQuery/...   the actor step's gather: a sphere of radius 830 at the feet
//   CapsuleQuery/...  the camera's probe: a capsule of radius 50 from the target 400 above
//                     the feet to an eye 1600 away at any yaw and pitch
//
// Stages: "stage" is the game's own ColTestStage.mqo from the build's assets (a generated
// stage of walls, floors and slopes when the assets are not built), "100k" and "1m" tile it
// side by side to about 100 000 and 1 000 000 triangles with the same cell size (the grid
// grows with the tiles), and "1m-one-tile" asks the 1m grid the stage's queries, which stay in
// its first tile. "exact-floor" times, for each stage query, only the exact tests the query
// runs: the floor that no gathering of candidates can go under. Bullet answers the stage, 100k
// and 1m. Before timing, every query set is checked against testing every polygon and the
// disagreements are printed and kept as a counter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/platform_tools.h"

#ifdef MIRAGE_HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace {

using mirage::CollisionData;
using mirage::CollisionTriangle;

struct Query {
  Vec3 a, b;
  float r;
};

struct Stage {
  std::string name;
  std::shared_ptr<CollisionData> data;
  std::vector<Query> spheres, capsules;
  int checked = 0;  // queries compared with testing every polygon
  int sphereDisagreements = 0, capsuleDisagreements = 0;
#ifdef MIRAGE_HAVE_BULLET
  std::unique_ptr<btTriangleIndexVertexArray> bulletMesh;
  std::unique_ptr<btBvhTriangleMeshShape> bulletShape;
  std::vector<float> bulletVertices;
  std::vector<int> bulletIndices;
  int bulletSphereDisagreements = 0, bulletCapsuleDisagreements = 0;
#endif
};

// ---- the stage ----

void addQuad(std::vector<CollisionTriangle>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  out.push_back({{a, b, c}, 0, 0});
  out.push_back({{a, c, d}, 0, 0});
}

// A stand-in when the game's stage has not been generated: a 20 x 20 field of 1000-unit
// tiles at three heights with the walls between them, slopes on some tiles, and pillars.
std::vector<CollisionTriangle> generatedStage() {
  std::mt19937 rng(7);
  std::vector<CollisionTriangle> out;
  const int n = 20;
  const float s = 1000;
  std::vector<float> h(size_t(n * n));
  for (float& v : h) v = float(std::uniform_int_distribution<int>(0, 2)(rng) * 400);
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < n; ++k) {
      const float x = (i - n / 2) * s, z = (k - n / 2) * s, y = h[size_t(i * n + k)];
      // Floor (split 2 x 2), or a slope rising 400 across the tile.
      const bool slope = std::uniform_int_distribution<int>(0, 5)(rng) == 0;
      for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 2; ++b) {
          const float x0 = x + a * s / 2, z0 = z + b * s / 2, x1 = x0 + s / 2, z1 = z0 + s / 2;
          const float y0 = slope ? y + 400 * (z0 - z) / s : y,
                      y1 = slope ? y + 400 * (z1 - z) / s : y;
          addQuad(out, {x0, y0, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y0, z0});
        }
      }
      // Walls toward the +x and +z neighbours where the height changes.
      if (i + 1 < n && h[size_t((i + 1) * n + k)] != y) {
        const float lo = std::min(y, h[size_t((i + 1) * n + k)]),
                    hi = std::max(y, h[size_t((i + 1) * n + k)]);
        addQuad(out, {x + s, lo, z}, {x + s, hi, z}, {x + s, hi, z + s}, {x + s, lo, z + s});
      }
      if (k + 1 < n && h[size_t(i * n + k + 1)] != y) {
        const float lo = std::min(y, h[size_t(i * n + k + 1)]),
                    hi = std::max(y, h[size_t(i * n + k + 1)]);
        addQuad(out, {x, lo, z + s}, {x + s, lo, z + s}, {x + s, hi, z + s}, {x, hi, z + s});
      }
      // Now and then a pillar 2000 high.
      if (std::uniform_int_distribution<int>(0, 7)(rng) == 0) {
        const float p0 = x + 400, p1 = x + 600, q0 = z + 400, q1 = z + 600, top = y + 2000;
        addQuad(out, {p0, y, q0}, {p0, top, q0}, {p1, top, q0}, {p1, y, q0});
        addQuad(out, {p1, y, q0}, {p1, top, q0}, {p1, top, q1}, {p1, y, q1});
        addQuad(out, {p1, y, q1}, {p1, top, q1}, {p0, top, q1}, {p0, y, q1});
        addQuad(out, {p0, y, q1}, {p0, top, q1}, {p0, top, q0}, {p0, y, q0});
        addQuad(out, {p0, top, q0}, {p0, top, q1}, {p1, top, q1}, {p1, top, q0});
      }
    }
  }
  return out;
}

// The game's stage at the origin, as setupCollision takes it.
std::vector<CollisionTriangle> gameStage(std::string* source) {
  const std::string file = std::string(MIRAGE_BINARY_DIR) + "/assets/ColTestStage.mqo";
  if (std::filesystem::exists(file)) {
    const int model = loadModel(file.c_str());
    if (model >= 0 && setupCollision(model, -1, 1, 1, 1) == 0) {
      std::vector<CollisionTriangle> tris = mirage::modelFromHandle(model)->collision->triangles;
      deleteModel(model);
      *source = file;
      return tris;
    }
  }
  *source = "generated stage";
  return generatedStage();
}

// `tiles` x `tiles` copies side by side, with a gap of one cell between them.
std::vector<CollisionTriangle> tiled(const std::vector<CollisionTriangle>& base, int tiles,
                                     float pitchX, float pitchZ) {
  std::vector<CollisionTriangle> out;
  out.reserve(base.size() * size_t(tiles * tiles));
  for (int i = 0; i < tiles; ++i) {
    for (int k = 0; k < tiles; ++k) {
      const Vec3 offset{i * pitchX, 0, k * pitchZ};
      for (CollisionTriangle t : base) {
        for (Vec3& v : t.vertex) v = VecAdd(v, offset);
        out.push_back(t);
      }
    }
  }
  return out;
}

// ---- the queries ----

// Feet on random upward-facing polygons; the gather sphere there, the camera probe from
// 400 above them to an eye 1600 away at any yaw and pitch within the camera's limits.
void makeQueries(Stage& stage, int count, uint32_t seed) {
  std::mt19937 rng(seed);
  const CollisionData& data = *stage.data;
  std::vector<uint32_t> floors;
  for (size_t i = 0; i < data.triangles.size(); ++i) {
    if (mirage::polygonRecord(data, uint32_t(i)).normal.y > 0.5f) floors.push_back(uint32_t(i));
  }
  std::uniform_real_distribution<float> unit(0, 1);
  for (int q = 0; q < count; ++q) {
    const CollisionTriangle& t =
        data.triangles[floors[std::uniform_int_distribution<size_t>(0, floors.size() - 1)(rng)]];
    float u = unit(rng), v = unit(rng);
    if (u + v > 1) {
      u = 1 - u;
      v = 1 - v;
    }
    const Vec3 feet = VecAdd(t.vertex[0], VecAdd(VecScale(VecSub(t.vertex[1], t.vertex[0]), u),
                                                 VecScale(VecSub(t.vertex[2], t.vertex[0]), v)));
    stage.spheres.push_back({feet, feet, 830});
    const float yaw = (unit(rng) * 2 - 1) * 3.14159265f;
    const float pitch = (unit(rng) * 2 - 1) * 0.97079635f;
    const Vec3 target = VecAdd(feet, {0, 400, 0});
    const Vec3 eye =
        VecAdd(target, {-1600 * std::cos(pitch) * std::cos(yaw), -1600 * std::sin(pitch),
                        1600 * std::cos(pitch) * std::sin(yaw)});
    stage.capsules.push_back({target, eye, 50});
  }
}

// ---- the three ways to answer ----

PolyHitList oursSphere(const Stage& s, const Query& q) {
  return mirage::querySphere(*s.data, -1, q.a, q.r);
}
PolyHitList oursCapsule(const Stage& s, const Query& q) {
  return mirage::queryCapsule(*s.data, -1, q.a, q.b, q.r);
}
PolyHitList bruteSphere(const Stage& s, const Query& q) {
  return mirage::bruteForceSphere(*s.data, -1, q.a, q.r);
}
PolyHitList bruteCapsule(const Stage& s, const Query& q) {
  return mirage::bruteForceCapsule(*s.data, -1, q.a, q.b, q.r);
}

#ifdef MIRAGE_HAVE_BULLET
// Bullet hands over every triangle whose box overlaps the query's box; the same exact test
// as ours decides, on the same prepared terms, and the answer is built the same way as ours
// (ascending, full records). Bullet's triangles are numbered as our items, so that its
// reads of the prepared terms have the same locality as ours.
struct ExactCallback : btTriangleCallback {
  bool sphere = true;
  const CollisionData* data = nullptr;
  mirage::DVec3 a{}, b{};
  double r = 0;
  std::vector<CollisionData::Found>* found = nullptr;
  long candidates = 0;
  void processTriangle(btVector3*, int, int index) override {
    ++candidates;
    const uint32_t item = uint32_t(index);
    Vec3 contact{0, 0, 0};
    const bool touches = sphere ? mirage::preparedSphereTouches(*data, item, a, r, &contact)
                                : mirage::itemCapsuleTouches(*data, item, a, b, r);
    if (touches) found->push_back({uint32_t(data->records[item].polyNo), item, contact});
  }
};

PolyHitList bulletQuery(const Stage& s, const Query& q, bool sphere, long* candidates) {
  const CollisionData& data = *s.data;
  data.found.clear();
  ExactCallback cb;
  cb.sphere = sphere;
  cb.data = &data;
  cb.a = mirage::toDouble(q.a);
  cb.b = mirage::toDouble(q.b);
  cb.r = q.r;
  cb.found = &data.found;
  const btVector3 lo(std::min(q.a.x, q.b.x) - q.r, std::min(q.a.y, q.b.y) - q.r,
                     std::min(q.a.z, q.b.z) - q.r);
  const btVector3 hi(std::max(q.a.x, q.b.x) + q.r, std::max(q.a.y, q.b.y) + q.r,
                     std::max(q.a.z, q.b.z) + q.r);
  s.bulletShape->processAllTriangles(&cb, lo, hi);
  if (candidates) *candidates = cb.candidates;
  return mirage::makeHitList(data, data.found);
}
PolyHitList bulletSphere(const Stage& s, const Query& q) {
  return bulletQuery(s, q, true, nullptr);
}
PolyHitList bulletCapsule(const Stage& s, const Query& q) {
  return bulletQuery(s, q, false, nullptr);
}

void buildBullet(Stage& s) {
  const auto& tris = s.data->records;  // in item order
  s.bulletVertices.reserve(tris.size() * 9);
  for (const PolyHit& t : tris) {
    for (const Vec3& v : t.vertex) {
      s.bulletVertices.insert(s.bulletVertices.end(), {v.x, v.y, v.z});
    }
  }
  s.bulletIndices.resize(tris.size() * 3);
  for (size_t i = 0; i < s.bulletIndices.size(); ++i) s.bulletIndices[i] = int(i);
  s.bulletMesh = std::make_unique<btTriangleIndexVertexArray>(
      int(tris.size()), s.bulletIndices.data(), 3 * int(sizeof(int)), int(tris.size() * 3),
      s.bulletVertices.data(), 3 * int(sizeof(float)));
  s.bulletShape = std::make_unique<btBvhTriangleMeshShape>(s.bulletMesh.get(), true);
}
#endif

using Answer = PolyHitList (*)(const Stage&, const Query&);

bool sameAnswer(PolyHitList x, PolyHitList y) {
  bool same = x.count == y.count;
  for (int i = 0; same && i < x.count; ++i) same = x.polys[i].polyNo == y.polys[i].polyNo;
  freeHitList(&x);
  freeHitList(&y);
  return same;
}

int disagreements(const Stage& s, const std::vector<Query>& queries, int count, Answer answer,
                  Answer reference) {
  int bad = 0;
  for (int i = 0; i < count; ++i) {
    if (!sameAnswer(answer(s, queries[size_t(i)]), reference(s, queries[size_t(i)]))) ++bad;
  }
  return bad;
}

// ---- the benchmarks ----

enum class Way { Ours, Brute, Bullet, Floor };

// The floor of our queries: for each query, the exact tests it runs (recorded once, before
// timing) run alone, with nothing else of the query.
struct ExactTests {
  std::vector<uint32_t> first;  // query i's polygons: polys[first[i] .. first[i + 1])
  std::vector<uint32_t> polys;
};

ExactTests recordExactTests(const Stage& s, bool sphere) {
  const std::vector<Query>& queries = sphere ? s.spheres : s.capsules;
  ExactTests out;
  out.first.push_back(0);
  s.data->exactTested = &out.polys;
  for (const Query& q : queries) {
    PolyHitList list = sphere ? oursSphere(s, q) : oursCapsule(s, q);
    freeHitList(&list);
    out.first.push_back(uint32_t(out.polys.size()));
  }
  s.data->exactTested = nullptr;
  return out;
}

void runQueries(benchmark::State& state, const Stage* s, bool sphere, Way way) {
  const std::vector<Query>& queries = sphere ? s->spheres : s->capsules;
  const ExactTests tests = way == Way::Floor ? recordExactTests(*s, sphere) : ExactTests{};
  size_t next = 0;
  double candidates = 0, exact = 0, hits = 0, cells = 0;
  for (auto _ : state) {
    const size_t i = next;
    const Query& q = queries[next];
    next = next + 1 == queries.size() ? 0 : next + 1;
    PolyHitList list{0, nullptr};
    switch (way) {
      case Way::Floor: {
        const CollisionData& data = *s->data;
        const mirage::DVec3 a = mirage::toDouble(q.a), b = mirage::toDouble(q.b);
        int touched = 0;
        Vec3 contact{0, 0, 0};
        for (uint32_t k = tests.first[i]; k < tests.first[i + 1]; ++k) {
          const uint32_t t = tests.polys[k];
          touched += sphere ? mirage::preparedSphereTouches(data, t, a, q.r, &contact)
                            : mirage::itemCapsuleTouches(data, t, a, b, q.r);
        }
        benchmark::DoNotOptimize(contact);
        candidates += tests.first[i + 1] - tests.first[i];
        exact += tests.first[i + 1] - tests.first[i];
        hits += touched;
        break;
      }
      case Way::Ours:
        list = sphere ? oursSphere(*s, q) : oursCapsule(*s, q);
        candidates += s->data->lastQuery.itemsRead;
        exact += s->data->lastQuery.exactTests;
        cells += s->data->lastQuery.cellsVisited;
        break;
      case Way::Brute:
        list = sphere ? bruteSphere(*s, q) : bruteCapsule(*s, q);
        candidates += double(s->data->triangles.size());
        exact += double(s->data->triangles.size());
        break;
      case Way::Bullet: {
#ifdef MIRAGE_HAVE_BULLET
        long n = 0;
        list = bulletQuery(*s, q, sphere, &n);
        candidates += double(n);
        exact += double(n);
#endif
        break;
      }
    }
    hits += list.count;
    benchmark::DoNotOptimize(list.polys);
    freeHitList(&list);
  }
  using C = benchmark::Counter;
  state.counters["candidates"] = C(candidates, C::kAvgIterations);
  state.counters["exact"] = C(exact, C::kAvgIterations);
  state.counters["hits"] = C(hits, C::kAvgIterations);
  if (way == Way::Ours) state.counters["cells"] = C(cells, C::kAvgIterations);
  const int bad = way == Way::Bullet
#ifdef MIRAGE_HAVE_BULLET
                      ? (sphere ? s->bulletSphereDisagreements : s->bulletCapsuleDisagreements)
#else
                      ? 0
#endif
                      : (sphere ? s->sphereDisagreements : s->capsuleDisagreements);
  state.counters["disagreements"] = bad;
  state.counters["checked"] = s->checked;
}

// Compares `checked` queries of each kind with testing every polygon.
void check(Stage* s, int checked) {
  s->checked = checked;
  s->sphereDisagreements = disagreements(*s, s->spheres, checked, oursSphere, bruteSphere);
  s->capsuleDisagreements = disagreements(*s, s->capsules, checked, oursCapsule, bruteCapsule);
  std::fprintf(stderr,
               "%s: %zu triangles, grid %d x %d x %d (cells %.0f x %.0f x %.0f); disagreements with testing every "
               "polygon over %d queries: sphere %d, capsule %d\n",
               s->name.c_str(), s->data->triangles.size(), s->data->nx, s->data->ny, s->data->nz,
               s->data->cellSize.x, s->data->cellSize.y, s->data->cellSize.z, checked, s->sphereDisagreements, s->capsuleDisagreements);
}

std::unique_ptr<Stage> makeStage(const std::string& name, std::vector<CollisionTriangle> tris,
                                 int gx, int gy, int gz, int queries, int checked) {
  auto s = std::make_unique<Stage>();
  s->name = name;
  s->data = mirage::buildCollisionData(std::move(tris), gx, gy, gz);
  makeQueries(*s, queries, 99);
  check(s.get(), checked);
  return s;
}

// The same data as `big`, asked the queries of `small` (whose stage is big's first tile):
// a query of the large grid whose data stays in the caches.
std::unique_ptr<Stage> oneTileOf(const Stage& big, const Stage& small, int checked) {
  auto s = std::make_unique<Stage>();
  s->name = big.name + "-one-tile";
  s->data = big.data;
  s->spheres = small.spheres;
  s->capsules = small.capsules;
  check(s.get(), checked);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  // --stage-only: the game's stage alone, without the tiled stages (whose setup and checks
  // take most of a run), for quick comparisons of the stage's figures.
  bool stageOnly = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) != "--stage-only") continue;
    stageOnly = true;
    for (int k = i; k + 1 < argc; ++k) argv[k] = argv[k + 1];
    --argc;
    break;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  std::string source;
  const std::vector<CollisionTriangle> base = gameStage(&source);
  std::fprintf(stderr, "stage: %s\n", source.c_str());
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
  for (const CollisionTriangle& t : base) {
    for (const Vec3& v : t.vertex) {
      const float c[3] = {v.x, v.y, v.z};
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], c[k]);
        hi[k] = std::max(hi[k], c[k]);
      }
    }
  }
  // Tiles one grid cell apart, so that the grid of the tiled stage keeps the cell size.
  const float cellX = (hi[0] - lo[0]) / 32, cellZ = (hi[2] - lo[2]) / 32;
  const float pitchX = 33 * cellX, pitchZ = 33 * cellZ;

  std::vector<std::unique_ptr<Stage>> stages;
  stages.push_back(makeStage("stage", base, 32, 8, 32, 4096, 4096));
  if (!stageOnly) {
    stages.push_back(
        makeStage("100k", tiled(base, 5, pitchX, pitchZ), 33 * 5 - 1, 8, 33 * 5 - 1, 4096, 256));
    stages.push_back(
        makeStage("1m", tiled(base, 16, pitchX, pitchZ), 33 * 16 - 1, 8, 33 * 16 - 1, 4096, 32));
    stages.push_back(oneTileOf(*stages[2], *stages[0], 32));
  }
  Stage* stage = stages[0].get();
  // Bullet over the stage and its two tilings (the one-tile case shares the 1m data).
  std::vector<Stage*> bulletStages = {stages[0].get()};
  if (!stageOnly) bulletStages.insert(bulletStages.end(), {stages[1].get(), stages[2].get()});
#ifdef MIRAGE_HAVE_BULLET
  for (Stage* s : bulletStages) {
    buildBullet(*s);
    s->bulletSphereDisagreements =
        disagreements(*s, s->spheres, s->checked, bulletSphere, bruteSphere);
    s->bulletCapsuleDisagreements =
        disagreements(*s, s->capsules, s->checked, bulletCapsule, bruteCapsule);
    std::fprintf(stderr, "%s through Bullet: disagreements sphere %d, capsule %d\n",
                 s->name.c_str(), s->bulletSphereDisagreements, s->bulletCapsuleDisagreements);
  }
#endif

  for (int kind = 0; kind < 2; ++kind) {
    const bool sphere = kind == 0;
    const std::string prefix = sphere ? "SphereQuery/" : "CapsuleQuery/";
    for (const auto& s : stages) {
      benchmark::RegisterBenchmark((prefix + "mirage/" + s->name).c_str(), runQueries, s.get(),
                                   sphere, Way::Ours);
    }
    benchmark::RegisterBenchmark((prefix + "exact-floor/stage").c_str(), runQueries, stage, sphere,
                                 Way::Floor);
    benchmark::RegisterBenchmark((prefix + "brute/stage").c_str(), runQueries, stage, sphere,
                                 Way::Brute);
#ifdef MIRAGE_HAVE_BULLET
    for (Stage* s : bulletStages) {
      benchmark::RegisterBenchmark((prefix + "bullet/" + s->name).c_str(), runQueries, s, sphere,
                                   Way::Bullet);
    }
#endif
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
