/*
 * Turns a resolution rule into the size the frame is drawn at. Text is parsed into a Resolution,
 * the rule in force is kept in the platform's state, and drawSizeFor combines a rule with the
 * drawable's size and the kind of renderer. resolutionStart picks the rule for a run, and must
 * come after the state is made afresh, since the rule goes with the old record.
 */
#include "platform/device/resolution.h"

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/device/device.h"
#include "platform/device/platform_state.h"
#include "platform/gfx/gfx.h"

namespace mirage {

namespace {

// A whole decimal number of at most five digits, no sign.
bool wholeNumber(const std::string& text, int* out) {
  // Five digits give at most 99999, so the sum below cannot overflow; the empty check turns away
  // "%" and "x480".
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
  }
  *out = value;
  return true;
}

constexpr int kSmallest = 64;
constexpr int kLargest = 8192;

}  // namespace

// Parses into a local, so a failure leaves *out as it was; out may be null when just the verdict
// is wanted.
bool parseResolution(const std::string& text, Resolution* out) {
  Resolution r;
  if (text == "auto") {
    r.kind = Resolution::Kind::Auto;
  } else if (text == "native") {
    r.kind = Resolution::Kind::Native;
  } else if (!text.empty() && text.back() == '%') {
    r.kind = Resolution::Kind::Percent;
    if (!wholeNumber(text.substr(0, text.size() - 1), &r.percent) || r.percent < 10 ||
        r.percent > 400)
      return false;
  } else {
    // Splits at the first lower-case x: "800x600" gives 800 and 600, while "800x600x2" fails
    // because "600x2" is not all digits.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    r.kind = Resolution::Kind::Size;
    if (!wholeNumber(text.substr(0, x), &r.width) || !wholeNumber(text.substr(x + 1), &r.height))
      return false;
    if (r.width < kSmallest || r.height < kSmallest || r.width > kLargest || r.height > kLargest)
      return false;
  }
  if (out) *out = r;
  return true;
}

// Writes the form parseResolution reads, so a parsed rule survives the round trip.
std::string resolutionText(const Resolution& r) {
  switch (r.kind) {
    case Resolution::Kind::Auto:
      return "auto";
    case Resolution::Kind::Native:
      return "native";
    case Resolution::Kind::Size:
      return std::to_string(r.width) + "x" + std::to_string(r.height);
    case Resolution::Kind::Percent:
      return std::to_string(r.percent) + "%";
  }
  return "auto";
}

bool softwareRenderer(const std::string& renderer) {
  std::string lower = renderer;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Matched anywhere in the lowered string, since a driver may put more text around the name;
  // entries here must be lower case.
  for (const char* name : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer",
                           "gdi generic", "swrast", "lavapipe"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

DrawSize drawSizeFor(const Resolution& r, int drawableWidth, int drawableHeight, bool software) {
  // The drawable's sides are raised to at least 1, so a zero size never reaches letterbox.
  const ShownArea shown = letterbox(std::max(drawableWidth, 1), std::max(drawableHeight, 1),
                                    kBackBufferWidth, kBackBufferHeight);
  // Keeps the picture's shape inside w by h and each side within 1 to 8192. It leaves the reason
  // empty for the caller to fill in.
  const auto fit = [](int w, int h) {
    const ShownArea a = letterbox(w, h, kBackBufferWidth, kBackBufferHeight);
    return DrawSize{std::clamp(a.width, 1, kLargest), std::clamp(a.height, 1, kLargest), true,
                    ""};
  };
  DrawSize size;
  switch (r.kind) {
    case Resolution::Kind::Auto:
      if (software) {
        size = DrawSize{kBackBufferWidth, kBackBufferHeight, false,
                        "a software renderer draws every pixel on the processor, so not "
                        "multisampled (resolution native draws at the size shown)"};
      } else {
        size = fit(shown.width, shown.height);
        size.why = "the size shown, on a hardware renderer";
      }
      return size;
    case Resolution::Kind::Native:
      size = fit(shown.width, shown.height);
      size.why = "the size shown (resolution native)";
      return size;
    case Resolution::Kind::Size:
      size = fit(r.width, r.height);
      size.why = "resolution " + resolutionText(r);
      return size;
    case Resolution::Kind::Percent:
      // Multiplies before dividing, as percent / 100 alone would be 0 below 100: 150 gives 960 by
      // 720, and 33 gives 211 by 158.
      size = fit(kBackBufferWidth * r.percent / 100, kBackBufferHeight * r.percent / 100);
      size.why = "resolution " + resolutionText(r) + " of 640x480";
      return size;
  }
  return size;
}

void setResolutionRule(const Resolution& r) { platformState().resolution = r; }
// The reference points into the platform's state, so it must not be kept past libEnd or the next
// libInit.
const Resolution& resolutionRule() { return platformState().resolution; }

void resolutionStart() {
  Resolution rule;
  std::optional<Resolution>& chosen = platformOptions().resolution;
  if (chosen) {
    // Copied out first, because chosen refers to the option itself, which is cleared below.
    rule = *chosen;
  } else if (const char* kept = settingValue("resolution")) {
    // The settings held only a rule that parses: a bad line was left out as they were read.
    if (parseResolution(kept, &rule)) logLine("resolution %s, as the settings keep it", kept);
  }
  // Cleared so that the choice holds for one run; a later start falls back to the settings unless
  // a new choice is made.
  chosen.reset();
  setResolutionRule(rule);
}

bool resolutionRuleValid(const std::string& text) {
  return parseResolution(text, nullptr);
}

}  // namespace mirage
