// mirage-libm-probe: a checksum of the C library's sin(x) + cos(x) over a million fixed
// inputs. The determinism test runs it with and without glibc's tunables to show that they
// really switch the C library to other code (else the replay's equality would prove nothing).
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

int main() {
  std::mt19937_64 bits(1);
  std::uniform_real_distribution<double> angle(-1000.0, 1000.0);
  uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a over the results' bits
  for (int i = 0; i < 1000000; ++i) {
    const double x = angle(bits);
    hash = (hash ^ std::bit_cast<uint64_t>(std::sin(x) + std::cos(x))) * 0x100000001b3u;
  }
  std::printf("%016llx\n", static_cast<unsigned long long>(hash));
  return 0;
}
