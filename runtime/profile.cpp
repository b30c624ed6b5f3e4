#include "profile.h"

namespace rtl {

namespace {

// The rules in force before start-up, as in a test that never calls it:
// addresses in full.
constexpr ProgramProfile kNoProgram = {.AddressDigits = 16};

const ProgramProfile* activeProfile = &kNoProgram;

}  // namespace

const ProgramProfile& ActiveProfile() {
  return *activeProfile;
}

void UseProfile(const ProgramProfile& profile) {
  activeProfile = &profile;
}

bool ProgramStarted() {
  return activeProfile != &kNoProgram;
}

}  // namespace rtl
