// The browser's keys, named by the DOM's KeyboardEvent.code (the key's place on the keyboard,
// whatever the layout prints on it), and the DirectInput scan codes the game reads them by:
// the same code for the same key as the window's SDL keys get.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace mirage {

struct DomKey {
  std::string_view code;
  uint8_t scanCode;
};

// Every key of the table.
std::span<const DomKey> domKeys();

// 0 for codes with no such key.
int scanCodeFromDomCode(std::string_view code);

}  // namespace mirage
