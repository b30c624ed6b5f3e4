#pragma once
// The pseudo-random generator behind the throws: MT19937, the 32-bit Mersenne
// Twister, seeded from RandSeed.
#include <cstdint>

// RandSeed keeps a record of being assigned, so that the next draw rebuilds
// the generator's state from the new seed. Assigning the same value again
// counts as well: it restarts the sequence.
struct SeedVariable {
  uint32_t Value = 0;
  bool Assigned = false;

  SeedVariable& operator=(uint32_t seed) {
    Value = seed;
    Assigned = true;
    return *this;
  }
  operator uint32_t() const { return Value; }
};

extern SeedVariable RandSeed;  // 0 before anything sets it

// RandSeed := the system's millisecond tick counter.
void Randomize();

// A value from 0 to n - 1 for n >= 1: the high half of the 64-bit product of
// the next raw output and n. 0 for n <= 0, with nothing drawn.
int32_t Random(int32_t n);

// The next 32-bit tempered output, exactly as the reference generator gives it.
uint32_t RandomWord();
