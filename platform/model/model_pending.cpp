// Placeholders for the model operations until the loaders land: every call fails.
#include "platform/model/model_data.h"

int loadModel(const char*) { return -1; }
int duplicateModel(int) { return -1; }
int deleteModel(int) { return -1; }
int attachAnim(int, int, int, int) { return -1; }
int detachAnim(int, int) { return -1; }
float getAnimTotalTime(int, int) { return -1; }
int setAnimTime(int, int, float) { return -1; }
int setAnimBlend(int, int, float) { return -1; }
int getAttachedAnim(int, int) { return -1; }
int resetFrameUserMatrix(int, int) { return -1; }
// This returns a matrix, so it has no -1 to report failure with; the caller gets the identity,
// which cannot be told from a real local matrix.
Mat4 getFrameLocalMatrix(int, int) { return MatIdentity(); }
int setFrameUserMatrix(int, int, Mat4) { return -1; }
int setModelPosition(int, Vec3) { return -1; }
int setModelRotation(int, Vec3) { return -1; }

namespace mirage {
ModelInstance* modelFromHandle(int32_t) { return nullptr; }
Mat4 modelPlacement(const ModelInstance&) { return MatIdentity(); }
// The vector is emptied rather than left alone, so entries from an earlier call do not stay
// behind.
void modelFrameLocals(const ModelInstance&, std::vector<Mat4>& locals) { locals.clear(); }
void modelFrameWorlds(const ModelInstance&, std::vector<Mat4>& worlds) { worlds.clear(); }
std::shared_ptr<ModelData> loadModelData(const std::string&, std::string* error) {
  // `error` may be null; the null return alone also signals the failure.
  if (error) *error = "model loading is not built yet";
  return nullptr;
}
void modelsReleaseAll() {}
}  // namespace mirage
