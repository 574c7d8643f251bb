// mirage platform API: the one header between the game and everything below it.
//
// The game (game/) includes only this file. Every record the game reads and every
// operation it calls lives here. Handles are positive 32-bit integers; -1 means
// "none" and every operation accepts it (and any stale or wrong-kind handle) without
// effect, returning -1 where it returns a status.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

struct Vec3 {
  float x, y, z;
};

// Row-vector convention: a point p is transformed as p * M; the translation is m[3][0..2].
struct Mat4 {
  float m[4][4];
};

// One polygon of a collision query result (19 consecutive 32-bit fields).
struct PolyHit {
  int32_t valid;    // 1 in every record of a result
  Vec3 contact;     // sphere query: nearest point of the polygon to the centre; capsule: (0,0,0)
  int32_t frameNo;  // frame the polygon belongs to
  int32_t polyNo;   // index in the model's collision polygon list
  int32_t meshNo;   // mesh the polygon comes from
  Vec3 vertex[3];   // corners in world coordinates
  Vec3 normal;      // unit (v1-v0)x(v2-v0), or (-1,-1,-1) for a degenerate triangle
};

// Result of a collision query; the caller releases it with freeHitList.
struct PolyHitList {
  int32_t count;
  PolyHit* polys;  // may be null when count is 0
};

struct LineHit {
  int32_t hit;  // 1 when the segment meets the triangle
  Vec3 point;   // where it meets it (meaningful only when hit is 1)
};

// Packed colour, byte order blue, green, red, alpha (0xAARRGGBB as a little-endian word).
struct Color32 {
  uint8_t blue, green, red, alpha;
};

// Vertex of a textured 3D triangle for drawTriangles3D.
struct TexVertex {
  Vec3 position;
  Vec3 normal;
  Color32 diffuse;
  Color32 specular;
  float u, v;
  float auxU, auxV;
};

static_assert(sizeof(Vec3) == 12);
static_assert(sizeof(Mat4) == 64);
static_assert(sizeof(PolyHit) == 76);
static_assert(sizeof(Color32) == 4);
static_assert(sizeof(TexVertex) == 48);
static_assert(sizeof(LineHit) == 16);

// Rectangle for clearTarget, in pixels of the current target; null clears it all.
struct TargetRect {
  int32_t left, top, right, bottom;
};

// ---------------------------------------------------------------------------
// Vector helpers
// ---------------------------------------------------------------------------

Vec3 VecAdd(Vec3 a, Vec3 b);
Vec3 VecSub(Vec3 a, Vec3 b);
Vec3 VecScale(Vec3 a, float s);
Vec3 VecCross(Vec3 a, Vec3 b);
float VecDot(Vec3 a, Vec3 b);
// Row vector (x, y, z, 1) times m; the w column is ignored (no divide).
Vec3 VecTransform(Vec3 v, Mat4 m);
// 0 when the squared length is below 1e-7.
float VecLength(Vec3 v);
// (-1, -1, -1) when the squared length is below 1e-7.
Vec3 VecNormalize(Vec3 v);
Mat4 MatIdentity();
Mat4 MatMultiply(Mat4 a, Mat4 b);  // a then b for row vectors: p * a * b
Mat4 MatRotationX(float a);
Mat4 MatRotationY(float a);  // turns +Z into (sin a, 0, cos a)
Mat4 MatRotationZ(float a);
Mat4 MatTranslation(Vec3 t);
Mat4 MatScaling(Vec3 s);

// ---------------------------------------------------------------------------
// Trigonometry
// ---------------------------------------------------------------------------
// Our own sine, cosine and arc functions, built from basic operations in a fixed order: the
// same bits on every machine, compiler and C library, within 1 ulp of the exact result. All
// that reaches the game's state uses these, never the C library's, so a replay plays back
// the same everywhere.
double MathSin(double x);
double MathCos(double x);
float MathSinF(float x);
float MathCosF(float x);
float MathAtan2F(float y, float x);  // the angle of the point (x, y), as C's atan2
float MathAcosF(float x);

// ---------------------------------------------------------------------------
// Scan codes and pad selection
// ---------------------------------------------------------------------------

enum : int32_t {
  KeyEscape = 0x01,
  KeyLeftShift = 0x2A,
  KeyZ = 0x2C,
  KeyX = 0x2D,
  KeyC = 0x2E,
  KeyH = 0x23,
  KeyF1 = 0x3B,
  KeyF3 = 0x3D,
  KeyUp = 0xC8,
  KeyDown = 0xD0,
  KeyLeft = 0xCB,
  KeyRight = 0xCD,
};

enum : int32_t {
  PadSelectKeyboard = 0x1000,  // readPad: OR with a pad number (from 1) to merge the keyboard
};

// The bits of readPad's mask: the four directions, then pad button k as 0x08 << k (button 1 is
// 0x10). readCameraTurn gives the direction bits only. The replay input file stores this mask.
enum PadBit : uint32_t {
  PadDown = 0x01,
  PadLeft = 0x02,
  PadRight = 0x04,
  PadUp = 0x08,
  PadDirections = 0x0F,
  PadJump = 0x10,    // button 1: Z, Space
  PadCamera = 0x40,  // button 3: C; the direction bits turn the camera while it is held
};

constexpr uint32_t PadButtonBit(int button) {
  return 0x08u << button;
}

// ---------------------------------------------------------------------------
// System: window, frame pacing, input, random numbers
// ---------------------------------------------------------------------------

// Before libInit: how large the frames are drawn. "auto" (the default: the window's size on a
// hardware renderer, 640x480 on a software one), "native" (the window's size), "WxH", or "N%"
// of 640x480. -1 for anything else, or once the platform is open. It holds for the next
// libInit only, over the player's `resolution` setting; without it, libInit takes the setting.
int setResolution(const char* rule);
int setWindowed(int windowed);  // before libInit; 1 = window, 0 = full screen (scaled picture)
int libInit();                  // window 640x480, GL context, input, Log.txt; <0 on failure
int libEnd();                   // releases everything still open and closes the window
int pumpMessages();             // 0 go on; -1 once the window is closed; blocks while unfocused
int keyDown(int scanCode);      // 1 while the key (DirectInput scan code) is held
int readPad(int which);         // input mask; 0x1001 = pad 1 merged with the keyboard
// Camera turns of this frame from the pad's right stick and the mouse dragged with its right
// button: the direction bits of the mask (PadDown, PadLeft, PadRight, PadUp).
int readCameraTurn();
int clearTarget(const TargetRect* area);  // black, depth 1.0; null = whole target
// Shows the back buffer, paced to the display. F3 (pressed at a pump) switches a line in the
// back buffer's top left corner on and off: game steps and pictures shown in the last second.
int present();
int randomInt(int n);           // uniform integer 0..n inclusive
int setRandomSeed(unsigned seed);  // before libInit: the seed to use instead of the clock's
// Before libInit: writes the seed and every frame's input (as pumpMessages takes it) to the
// file, in mirage-replay's input format, until libEnd. The file is replaced only once libInit
// has started the game. -1 (and a line on stderr) when the file is there but cannot be
// written.
int recordInput(const char* file);
// After libEnd: 1 when the recording could not be opened or written whole (Log.txt and stderr
// say so), else 0.
int recordInputFailed();

// The player's settings, kept in settings.ini between runs (see the README for the names).
// Before libInit: 0 starts from the defaults and writes nothing (mirage --no-settings).
int useSettings(int on);
// A setting's kept value as text, or null when there is none (the default holds).
const char* getSetting(const char* name);
// Keeps a value and writes the file; -1 for an unknown name or a value it may not have.
int setSetting(const char* name, const char* value);

// ---------------------------------------------------------------------------
// Models, animation, pose
// ---------------------------------------------------------------------------

int loadModel(const char* file);  // .x (text, binary, compressed) or .mqo
int duplicateModel(int model);    // shares data; own position, rotation, attachments, overrides
int deleteModel(int model);
int attachAnim(int model, int animNo, int sourceModel, int matchByName);  // attach index or -1
int detachAnim(int model, int attachIndex);
float getAnimTotalTime(int model, int attachIndex);  // -1 for an empty slot
int setAnimTime(int model, int attachIndex, float time);  // clamped to [0, total]
int setAnimBlend(int model, int attachIndex, float weight);
int getAttachedAnim(int model, int attachIndex);  // animation number, -1 for an empty slot
int resetFrameUserMatrix(int model, int frame);
Mat4 getFrameLocalMatrix(int model, int frame);  // identity for a bad handle or frame
int setFrameUserMatrix(int model, int frame, Mat4 m);
int setModelPosition(int model, Vec3 pos);
int setModelRotation(int model, Vec3 angles);  // radians about X, Y, Z
// 1 (the default) draws the model as it is; below 1 every mesh is blended over what lies
// behind it by that much, writing no depth; 0 draws nothing. Drawing only: no collision or
// pose reads it. Clamped to 0..1.
int setModelOpacity(int model, float opacity);

int loadImage(const char* file, int flags);  // TGA, PNG, BMP, JPEG; flags 0
int deleteImage(int image, int flags);

// ---------------------------------------------------------------------------
// Collision
// ---------------------------------------------------------------------------

// Builds collision data of frame `frame` (-1: all) at the model's current placement.
int setupCollision(int model, int frame, int cellsX, int cellsY, int cellsZ);
// Every polygon whose distance from the centre is at most the radius, ascending polyNo.
PolyHitList collideSphere(int model, int frame, Vec3 centre, float radius);
// Every polygon whose distance from the segment a-b is at most the radius, ascending polyNo.
PolyHitList collideCapsule(int model, int frame, Vec3 a, Vec3 b, float radius);
void freeHitList(PolyHitList* list);  // releases the records and empties the list

// 1 when the distance between segment a-b and the triangle is strictly less than r.
int capsuleTriangleHit(Vec3 a, Vec3 b, float r, Vec3 v0, Vec3 v1, Vec3 v2);
// Edges and end points count; in-plane segments and degenerate triangles give 0.
LineHit segmentTriangleHit(Vec3 a, Vec3 b, Vec3 v0, Vec3 v1, Vec3 v2);
// 1 when the axis segments are closer than ra + rb (strictly).
int capsuleCapsuleHit(Vec3 a0, Vec3 a1, float ra, Vec3 b0, Vec3 b1, float rb);

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

enum : int32_t {
  DrawTargetBackBuffer = -2,
};

enum : int32_t {
  TexAddressWrap = 1,
  TexAddressMirror = 2,
  TexAddressClamp = 3,
  TexAddressBorder = 4,
};

int createScreen(int width, int height, int withAlpha);  // offscreen colour + depth target
int setDrawTarget(int target);  // screen handle or -2; resets camera, projection, aspect 1
int setCamera(Vec3 eye, Vec3 target);  // left-handed look-at, up +Y
int setCameraAspect(float aspect);     // horizontal aspect factor until the next setDrawTarget
int drawModel(int model);
// The rectangle of the selected target (its pixels from the top left, as clearTarget takes
// them) holding every pixel the model covers at its pose with the current camera, all of its
// vertices placed as the platform's vertex shader places them: 0, or 1 with the whole target
// when part of the model is too near the eye's plane (or behind it) to say; -1 for a bad
// handle. A model without vertices covers an empty rectangle.
int modelViewArea(int model, TargetRect* area);
// Until the next setDrawTarget the caller uses only this rectangle of what drawModel draws
// (null: all of it); the renderer may leave the rest of the target undrawn.
int setModelDrawArea(const TargetRect* area);
int modelUserShaders(int on);
int loadVertexShader(const char* file);
int loadPixelShader(const char* file);
int useVertexShader(int shader);  // <= 0 selects none
int usePixelShader(int shader);
int bindShaderTexture(int slot, int handle);  // slot 0..15; screen or image; -1 empties
int setLighting(int on);
int setDepthBuffer(int on);                 // depth test of drawTriangles3D
int setTexAddressing(int mode, int stage);  // stage -1 = all twelve
Color32 packColor(int red, int green, int blue, int alpha);
int drawTriangles3D(const TexVertex* vertices, int triangleCount, int image, int transparent);

// ---------------------------------------------------------------------------
// Text and flat shapes over the picture
// ---------------------------------------------------------------------------
// Positions and sizes are in pixels of the selected target, from its top left corner; these
// draw over what is there (blended by the colour's alpha), with no depth test, no camera.

// The font: an image of 16 x 6 equal cells holding the printable characters from ' ' to '~'
// row by row and, in the last cell, the glyph shown for any other character; a texel's alpha
// is its ink. Replaces the font loaded before; kept until libEnd. -1 (and a Log.txt line)
// when the file cannot be read or its size is not a whole number of cells.
int loadFont(const char* file);
// One line of text, its top left corner at (x, y). Glyphs are drawn at the largest whole
// multiple of the font's cell in the pixels the picture is drawn at (at least 1x) whose height
// is at most `size` as drawn, so that every texel is the same block of pixels at any drawing
// scale (below the game's own size the cell at 1x takes more than `size`); text is read as
// UTF-8, and a character outside the font shows the replacement glyph; what falls outside the
// target is cut off. -1 without a font.
int drawText(int x, int y, const char* text, Color32 color, int size);
// The width and height in pixels of the selected target (rounded up) of the line drawText
// would draw at that size; -1 (and 0, 0) without a font.
int measureText(const char* text, int size, int* width, int* height);
// Fills the rectangle (null: the whole target) with the colour, blended by its alpha.
int fillRect(const TargetRect* area, Color32 color);
// The selected target's size in pixels.
int getTargetSize(int* width, int* height);

// ---------------------------------------------------------------------------
// Sound
// ---------------------------------------------------------------------------
// The platform mixes the sound itself, one game step at a time: stepSound mixes exactly one
// step (800 frames of 48 kHz stereo, a sixtieth of a second) and hands it to the device, so a
// replay sounds the same on every machine. At most 32 voices play at once; when all are busy
// a new voice takes the place of the quietest one (or is not played when it is quieter still).

// A 16-bit PCM WAV or an Ogg Vorbis file, mono or stereo, at most 16 MB and 60 s long. -1 and
// one Log.txt line naming the file and what is wrong when it cannot be used.
int loadSound(const char* file);
int deleteSound(int sound);  // stops the voices playing it
// Starts the sound on a voice: volume 0..1, pan -1 (left) .. 1 (right), loop 0 or 1. Returns
// the voice, or -1 (a bad sound, or every voice busy with louder sounds).
int playSound(int sound, float volume, float pan, int loop);
int stopVoice(int voice);  // -1 once the voice has ended (a sound that does not loop ends)
int setVoiceVolume(int voice, float volume);
int setVoicePan(int voice, float pan);
// Any time, before libInit too: the volume of everything (0..1) and the mute (1 = silent).
int setMasterVolume(float volume);
int setSoundMuted(int muted);
int soundMuted();  // 1 while muted
// Mixes the next step of sound and hands it to the device (or to nothing where there is none).
int stepSound();
