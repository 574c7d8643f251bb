// The game's rule constants in one place, each with its meaning and unit. Lengths are stage
// units (the body is 700 tall), times are steps (one per frame, 60 a second), angles radians,
// speeds units per step. The values are the game's rules: a change here changes the fixed
// replay's trace.
#pragma once

#include <cstdint>

// pi and 2 pi as floats (the nearest float to each).
constexpr float Pi = 3.14159274f;
constexpr float TwoPi = 6.28318548f;

// --- Bodies ---------------------------------------------------------------------------------
// Every actor's body is an upright capsule from its feet to BodyHeight above them.
constexpr float BodyHeight = 700.0f;  // units
constexpr float BodyRadius = 200.0f;  // units

// --- Running and jumping ----------------------------------------------------------------
constexpr float PlayerRunSpeed = 30.0f;   // units per step while a direction is held
constexpr float JumpStartSpeed = 100.0f;  // units per step upward at the jump's start
constexpr float Gravity = 3.0f;           // units per step, taken off the rise speed each step
constexpr float LedgeHopSpeed = 20.0f;    // units per step upward when walking off a ledge
// A move longer than this on any axis makes a standing actor run (units per step).
constexpr float MovingThreshold = 0.001f;
constexpr float TurnStep = 0.2f;  // radians an actor turns toward its facing per step at most

// --- Moving through the stage -----------------------------------------------------------
constexpr float GatherMargin = 800.0f;  // units: the stage query's radius beyond the move's length
// A move shorter than this on both x and z slides along no wall (units per step).
constexpr float MovingLimit = 0.01f;
// Polygons with |normal.y| below this are walls; the others floors or ceilings.
constexpr float WallNormalLimit = 1e-6f;
constexpr float WallStepHeight = 1.0f;     // units: walls wholly below feet + this are step sides
constexpr int MaxListed = 2048;            // walls and floors kept from one query, each at most
constexpr int PushPasses = 16;             // passes over the walls when pushing a body out
constexpr float PushDistance = 5.0f;       // units moved along a wall's normal per push
constexpr float GroundProbeDepth = 40.0f;  // units below the feet a grounded actor keeps floor
constexpr float AirProbeDepth = 1.0f;      // units below the feet a falling actor lands from

// --- Characters pushing each other apart ------------------------------------------------
constexpr float ContactDistance = 2 * BodyRadius;  // units between two bodies' axes at contact
constexpr float PushStep = 40.0f;  // units a body deeper than this inside another moves per step

// --- Animation --------------------------------------------------------------------------
// The hips frame of the character model; its travel along the model's Z axis is cancelled so
// the animations play on the spot.
constexpr int PinnedFrame = 2;
constexpr float AnimStepTime = 250.0f;  // animation ticks the play position advances per step
constexpr float FadeStep = 0.1f;        // animation weight per step: a cross-fade takes ten

// --- Wanderers --------------------------------------------------------------------------
constexpr int WalkPeriod = 120;     // steps between a wanderer's changes of direction
constexpr float WalkSpeed = 30.0f;  // units per step
constexpr int RandomRange = 1000;   // a direction or jump draw is randomInt(RandomRange)
constexpr int JumpThreshold = 250;  // a wanderer jumps when its draw is below this

// --- Camera -----------------------------------------------------------------------------
constexpr float CamStartYaw = Pi;     // radians at start-up: behind the player
constexpr float CamTurnStep = 0.05f;  // radians per step while turning
// pi/2 - 0.6 as a float (bits 0x3F78861C), spelled as a hexadecimal literal so the clamp lands
// on exactly this value (radians, either way from level).
constexpr float CamPitchLimit = 0x1.F10C38p-1f;
constexpr float CamTargetLift = 400.0f;  // units: the camera's target above the player's feet
constexpr float CamDistance = 1600.0f;   // units: eye distance when nothing is in the way
constexpr float CamProbeRadius = 50.0f;  // units: the capsule swept from target to eye
constexpr float CamSearchStop = 0.1f;    // units: the pull-in search ends at this interval
