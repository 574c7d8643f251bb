#include "platform/device/platform_state.h"

namespace mirage {

namespace {
// A plain pointer, so the record is not destroyed at exit: the parts' own statics destroyed
// then (an image's texture hook, the model table) may still reach for their state.
PlatformState* gState = nullptr;
}  // namespace

PlatformState& platformState() {
  if (!gState) gState = new PlatformState;
  return *gState;
}

void platformStateBegin() {
  platformStateEnd();
  gState = new PlatformState;
}

void platformStateEnd() {
  if (!gState) return;
  // The renderer's records of textures go with the record too: an image freed now frees its
  // texture no more one by one (the context, if any, goes with the run).
  gState->images.gpuReleaseHook = nullptr;
  delete gState;
  gState = nullptr;
}

LogFile& logFile() {
  return platformState().log;
}

AssetFolders& assetFolders() {
  return platformState().assets;
}

SettingsStore& settingsStore() {
  return platformState().settings;
}

InputRecorder& inputRecorder() {
  return platformState().recorder;
}

RandomState& randomState() {
  return platformState().random;
}

std::unique_ptr<DeviceState>& backendState() {
  return platformState().backend;
}

KeyBindings& keyBindings() {
  return platformState().keys;
}

GfxState& gfx() {
  return platformState().gfx;
}

ImageState& imageState() {
  return platformState().images;
}

ModelState& modelState() {
  return platformState().models;
}

ScriptSurface& scriptSurface() {
  return platformState().scriptSurface;
}

DrawCounts& drawCounts() {
  return platformState().draws;
}

SoundState& soundState() {
  return platformState().sound;
}

}  // namespace mirage
