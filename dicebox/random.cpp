/*
 * Turns a seed into a stream of 32-bit words and scales them to small ranges. Assigning RandSeed
 * changes nothing until the next RandomWord, which rebuilds the state, calls Twist whenever the
 * 624 words are used up, and tempers one word per call. Random draws through RandomWord, so a call
 * to either moves the same sequence on.
 */
#include "random.h"

#include "tick_count.h"

SeedVariable RandSeed;

namespace {

// The standard MT19937 parameters.
constexpr int StateSize = 624;
constexpr int MiddleOffset = 397;
constexpr uint32_t TwistConstant = 0x9908B0DF;
constexpr uint32_t UpperBit = 0x80000000;
constexpr uint32_t LowerBits = 0x7FFFFFFF;
constexpr uint32_t InitMultiplier = 1812433253;

uint32_t state[StateSize];
int position = 0;
bool stateBuilt = false;

void BuildState(uint32_t seed) {
  state[0] = seed;
  for (int i = 1; i < StateSize; ++i) {
    state[i] = InitMultiplier * (state[i - 1] ^ (state[i - 1] >> 30)) + static_cast<uint32_t>(i);
  }
  position = StateSize;  // the first draw twists
}

inline uint32_t Mix(uint32_t upper, uint32_t lower, uint32_t distant) {
  uint32_t y = (upper & UpperBit) | (lower & LowerBits);
  return distant ^ (y >> 1) ^ ((y & 1) != 0 ? TwistConstant : 0);
}

// Refills all 624 words; split in three runs so no index wraps inside a loop.
void Twist() {
  int i = 0;
  for (; i < StateSize - MiddleOffset; ++i) {
    state[i] = Mix(state[i], state[i + 1], state[i + MiddleOffset]);
  }
  // From i = 227 the distant word wraps to index 0, which the first run has already replaced; the
  // recurrence relies on this ascending order.
  for (; i < StateSize - 1; ++i) {
    state[i] = Mix(state[i], state[i + 1], state[i + MiddleOffset - StateSize]);
  }
  state[StateSize - 1] = Mix(state[StateSize - 1], state[0], state[MiddleOffset - 1]);
  position = 0;
}

}  // namespace

void Randomize() {
  RandSeed = rtl::GetTickCount();
}

uint32_t RandomWord() {
  if (!stateBuilt || RandSeed.Assigned) {
    BuildState(RandSeed.Value);
    RandSeed.Assigned = false;
    stateBuilt = true;
  }
  if (position >= StateSize) Twist();
  uint32_t y = state[position++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680;
  y ^= (y << 15) & 0xEFC60000;
  y ^= y >> 18;
  return y;
}

int32_t Random(int32_t n) {
  if (n <= 0) return 0;
  // A word of 0x80000000 with n = 6 gives 3; the result stays below n because the word is below
  // 2^32.
  uint64_t product = static_cast<uint64_t>(RandomWord()) * static_cast<uint64_t>(n);
  return static_cast<int32_t>(product >> 32);
}
