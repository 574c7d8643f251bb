// The page's sound: Web Audio, started on the player's first click, key or touch (a browser
// lets no page make sound before one), playing the steps the game mixes from a short queue in
// the page. Nothing is queued before it has started, and a step that would take the queue past
// about 85 ms is dropped, so the sound never lags behind the game.
#include <emscripten.h>

#include "platform/core/log.h"
#include "platform/sound/sound_output.h"

namespace mirage {

namespace {

// The queue holds 4,096 frames: the player pulls 1,024 at a time, the game pushes 800 a step.
EM_JS(int, webAudioPrepare, (), {
  if (Module.mirageAudio) return 1;
  var AudioContextType = window.AudioContext || window.webkitAudioContext;
  if (!AudioContextType) return 0;
  var audio = Module.mirageAudio = {
    ring: new Float32Array(2 * 4096), read: 0, count: 0, context: null
  };
  var gestures = ['pointerdown', 'keydown', 'touchend'];
  function start() {
    gestures.forEach(function(g) { window.removeEventListener(g, start, true); });
    if (audio.context) return;
    var context;
    try {
      context = new AudioContextType({sampleRate: 48000});
    } catch (e) {
      console.warn('mirage: no Web Audio at 48 kHz here (' + e + '); the game runs silent');
      return;
    }
    var node = context.createScriptProcessor(1024, 0, 2);
    node.onaudioprocess = function(e) {
      var left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
      var ring = audio.ring, size = ring.length / 2;
      for (var i = 0; i < left.length; i++) {
        if (audio.count > 0) {
          left[i] = ring[2 * audio.read];
          right[i] = ring[2 * audio.read + 1];
          audio.read = (audio.read + 1) % size;
          audio.count--;
        } else {
          left[i] = right[i] = 0;
        }
      }
    };
    node.connect(context.destination);
    audio.node = node;
    audio.context = context;
    Module.mirageAudioContext = context;
  }
  gestures.forEach(function(g) { window.addEventListener(g, start, true); });
  return 1;
});

EM_JS(void, webAudioQueue, (const int16_t* frames, int count), {
  var audio = Module.mirageAudio;
  if (!audio || !audio.context) return;
  // The loudest sample of the latest step, and every sample's size summed with their count,
  // for whoever watches the page (its tests measure the sound's level by them).
  var peak = 0, sum = 0;
  for (var k = 0; k < 2 * count; k++) {
    var magnitude = Math.abs(HEAP16[(frames >> 1) + k]);
    peak = Math.max(peak, magnitude);
    sum += magnitude;
  }
  audio.lastPeak = peak;
  audio.heardSum = (audio.heardSum || 0) + sum;
  audio.heardSamples = (audio.heardSamples || 0) + 2 * count;
  var ring = audio.ring, size = ring.length / 2;
  if (audio.count + count > size) return;
  var write = (audio.read + audio.count) % size;
  var from = frames >> 1;
  for (var i = 0; i < count; i++) {
    ring[2 * write] = HEAP16[from + 2 * i] / 32768;
    ring[2 * write + 1] = HEAP16[from + 2 * i + 1] / 32768;
    write = (write + 1) % size;
  }
  audio.count += count;
});

EM_JS(void, webAudioSuspend, (), {
  var audio = Module.mirageAudio;
  if (audio) audio.count = 0;
});

bool webAudioOpen() {
  if (!webAudioPrepare()) {
    logLine("sound: this browser has no Web Audio; the game runs silent");
    return false;
  }
  logLine("sound: Web Audio from the first click or key, 48 kHz stereo");
  return true;
}

void webAudioClose() {
  webAudioSuspend();
}

void webAudioWrite(const int16_t* frames) {
  webAudioQueue(frames, kStepFrames);
}

}  // namespace

const SoundOutput& webSoundOutput() {
  static const SoundOutput output{"Web Audio", webAudioOpen, webAudioClose, webAudioWrite};
  return output;
}

}  // namespace mirage

// The page's mute button.
extern "C" EMSCRIPTEN_KEEPALIVE void mirageToggleMute() {
  mirage::soundToggleMute();
}

// The page's volume control, 0 to 100.
extern "C" EMSCRIPTEN_KEEPALIVE void mirageSetVolume(int percent) {
  mirage::soundKeepVolume(percent);
}
