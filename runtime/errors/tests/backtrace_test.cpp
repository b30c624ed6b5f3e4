// Back-trace lines of places in this file, the frame walk's stopping rules
// over frames laid out by hand, and addresses as reports write them.
#include "errors/backtrace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dicebox_profile.h"
#include "platform/stack.h"
#include "profile.h"
#include "signshow_profile.h"
#include "start_up.h"

// Places in routines of several kinds: the return address of a call, and
// the line of that call.
namespace probe {

struct Place {
  void* Address;
  int Line;
};

[[gnu::noinline]] void* ReturnAddress() {
  return __builtin_return_address(0);
}

[[gnu::noinline]] Place InFunction() {
  return {ReturnAddress(), __LINE__};
}

template <typename T>
[[gnu::noinline]] Place InTemplate(T) {
  return {ReturnAddress(), __LINE__};
}

struct Widget {
  [[gnu::noinline]] Place InMember() const { return {ReturnAddress(), __LINE__}; }
  [[gnu::noinline]] Place operator<(int) const { return {ReturnAddress(), __LINE__}; }
};

[[gnu::noinline]] Place InLambda() {
  auto lambda = []() __attribute__((noinline)) {
    return Place{ReturnAddress(), __LINE__};
  };
  return lambda();
}

// The call is made from code of a system header inlined here; the place
// named is the line in this routine.
[[gnu::noinline]] Place ThroughInlinedCode() {
  return {std::invoke(ReturnAddress), __LINE__};
}

// A walk from the innermost of three routines of this file.
struct Walked {
  void* Callers[4];
  int Count;
  int NestedLine;
  int OuterLine;
};

// The calling routine's frame as the walk takes it (a compiler's own frame
// address need not be that: clang's on Win64 lies below the frame register).
[[gnu::noinline]] void* FrameOfCaller() {
  return rtl::CallerOfRoutine().Frame;
}

[[gnu::noinline]] void Innermost(Walked& walked) {
  walked.Count = rtl::CallerAddresses(FrameOfCaller(), walked.Callers, 4);
}

[[gnu::noinline]] void Nested(Walked& walked) {
  Innermost(walked), walked.NestedLine = __LINE__;
}

[[gnu::noinline]] Walked WalkFromNested() {
  Walked walked{};
  Nested(walked), walked.OuterLine = __LINE__;
  return walked;
}

}  // namespace probe

namespace rtl {
namespace {

// Back-traces that name routines (signshow's) and file names only
// (dicebox's), under those programs' own rules.
constexpr ProgramProfile kRoutineProfile = WithStartStep(SignShowProfile, nullptr);
constexpr ProgramProfile kFileProfile = WithStartStep(DiceBoxProfile, nullptr);

class BackTraceTest : public ::testing::Test {
 protected:
  static void Use(const ProgramProfile& profile) { StartUp(profile); }
  void SetUp() override { Use(kRoutineProfile); }
};

std::string Plain(void* address) {
  return "  $" + HexAddress(address);
}

std::string Named(void* address, const std::string& routine, int line) {
  return Plain(address) + "  " + routine + ",  line " + std::to_string(line) +
         " of backtrace_test.cpp";
}

// Each compiler names a lambda's type in its own way, and so do clang's
// two kinds of debug information (the PDB's is Windows' line information).
#if defined(__clang__) && defined(_WIN32)
constexpr const char* kLambdaCall = "probe::InLambda::<lambda0>::operator()";
#elif defined(__clang__)
constexpr const char* kLambdaCall = "probe::InLambda()::$_0::operator()";
#else
constexpr const char* kLambdaCall = "probe::InLambda()::{lambda()#1}::operator()";
#endif

TEST_F(BackTraceTest, NamesRoutineLineAndBareFile) {
  struct Case {
    probe::Place Place;
    std::string Routine;
  };
  const Case cases[] = {
      {probe::InFunction(), "probe::InFunction"},
      {probe::InTemplate(3), "probe::InTemplate<int>"},
      {probe::Widget{}.InMember(), "probe::Widget::InMember"},
      {probe::Widget{} < 1, "probe::Widget::operator<"},
      {probe::InLambda(), kLambdaCall},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BackTraceLine(c.Place.Address, true),
              Named(c.Place.Address, c.Routine, c.Place.Line));
  }
}

TEST_F(BackTraceTest, CodeInlinedFromElsewhereIsNamedByItsCallingLine) {
#ifndef __OPTIMIZE__
  GTEST_SKIP() << "nothing is inlined without optimisation";
#endif
  probe::Place place = probe::ThroughInlinedCode();
  EXPECT_EQ(BackTraceLine(place.Address, true),
            Named(place.Address, "probe::ThroughInlinedCode", place.Line));
}

TEST_F(BackTraceTest, FileOnlyStyleGivesTheRecordedPathAndNoRoutine) {
  Use(kFileProfile);
  probe::Place place = probe::InFunction();
  EXPECT_EQ(BackTraceLine(place.Address, true), Plain(place.Address) + " line " +
                                                    std::to_string(place.Line) +
                                                    " of runtime/errors/tests/backtrace_test.cpp");
}

TEST_F(BackTraceTest, AnAddressThatIsNotAReturnAddressIsLookedUpItself) {
  // One byte back from a routine's first instruction lies before it.
  void* entry = reinterpret_cast<void*>(&probe::InFunction);
  std::string exact = BackTraceLine(entry, false);
  EXPECT_EQ(exact.find(Plain(entry) + "  probe::InFunction,  line "), 0u) << exact;
  EXPECT_EQ(BackTraceLine(entry, true).find("probe::InFunction,"), std::string::npos);
}

TEST_F(BackTraceTest, AddressesOutsideTheProgramsOwnCodeArePlain) {
  void* runTime = reinterpret_cast<void*>(&HexAddress);
  void* cLibrary = reinterpret_cast<void*>(&::write);
  int onTheStack = 0;
  for (void* address :
       {runTime, cLibrary, static_cast<void*>(&onTheStack), static_cast<void*>(nullptr)}) {
    EXPECT_EQ(BackTraceLine(address, false), Plain(address));
    EXPECT_EQ(BackTraceLine(address, true), Plain(address));
  }
}

TEST_F(BackTraceTest, AddressesArePaddedToTheProfilesWidthAndNeverCut) {
  struct Case {
    const ProgramProfile* Profile;
    uintptr_t Address;
    const char* Text;
  };
  const Case cases[] = {
    {&kRoutineProfile, 0, "00000000"},
    {&kRoutineProfile, 0x1234abcd, "1234ABCD"},
    {&kFileProfile, 0x1f, "000000000000001F"},
#if UINTPTR_MAX > 0xFFFFFFFF
    {&kRoutineProfile, 0x5555deadbeef, "5555DEADBEEF"},
    {&kFileProfile, UINTPTR_MAX, "FFFFFFFFFFFFFFFF"},
#else
    // A 32-bit program's highest address, in the wider profile.
    {&kRoutineProfile, UINTPTR_MAX, "FFFFFFFF"},
    {&kFileProfile, UINTPTR_MAX, "00000000FFFFFFFF"},
#endif
  };
  for (const Case& c : cases) {
    Use(*c.Profile);
    EXPECT_EQ(HexAddress(reinterpret_cast<void*>(c.Address)), c.Text);
  }
}

// Frames laid out by hand on the stack: each is the caller's frame followed
// by a return address.
struct FakeFrames {
  void* Words[16] = {};
  void* Frame(size_t i) { return &Words[2 * i]; }
  void Link(size_t i, void* next, uintptr_t returnAddress) {
    Words[2 * i] = next;
    Words[2 * i + 1] = reinterpret_cast<void*>(returnAddress);
  }
};

using Addresses = std::vector<uintptr_t>;

Addresses Walk(void* base, int capacity) {
  void* found[16];
  int count = CallerAddresses(base, found, capacity);
  Addresses addresses;
  for (int i = 0; i < count; ++i) addresses.push_back(reinterpret_cast<uintptr_t>(found[i]));
  return addresses;
}

TEST_F(BackTraceTest, FrameWalkStopsByItsRules) {
#if defined(_WIN64)
  GTEST_SKIP() << "64-bit Windows walks the unwind tables, not frames laid out by hand";
#endif
  FakeFrames f;
  // A chain of four frames, outward; the last links to no frame.
  auto chain = [&] {
    f.Link(0, f.Frame(1), 0x100);
    f.Link(1, f.Frame(2), 0x200);
    f.Link(2, f.Frame(3), 0x300);
    f.Link(3, nullptr, 0x400);
  };

  chain();
  EXPECT_EQ(Walk(f.Frame(0), 16), (Addresses{0x100, 0x200, 0x300}));
  EXPECT_EQ(Walk(f.Frame(0), 2), (Addresses{0x100, 0x200}));
  EXPECT_EQ(Walk(f.Frame(0), 0), Addresses{});

  chain();
  f.Link(1, f.Frame(2), 0);  // a null return address
  EXPECT_EQ(Walk(f.Frame(0), 16), (Addresses{0x100}));

  chain();
  f.Link(1, f.Frame(0), 0x200);  // the next frame lies farther in
  EXPECT_EQ(Walk(f.Frame(0), 16), (Addresses{0x100, 0x200}));

  chain();
  f.Link(1, f.Frame(1), 0x200);  // the next frame is the same
  EXPECT_EQ(Walk(f.Frame(0), 16), (Addresses{0x100, 0x200}));

  chain();
  f.Link(1, static_cast<char*>(f.Frame(2)) + 1, 0x200);  // not a frame's alignment
  EXPECT_EQ(Walk(f.Frame(0), 16), (Addresses{0x100, 0x200}));

  EXPECT_EQ(Walk(nullptr, 16), Addresses{});
}

TEST_F(BackTraceTest, FrameWalkNeverReadsOutsideTheStack) {
  auto elsewhere = std::make_unique<void*[]>(4);
  elsewhere[0] = &elsewhere[2];
  elsewhere[1] = reinterpret_cast<void*>(0x100);
  EXPECT_EQ(Walk(elsewhere.get(), 16), Addresses{});
#if defined(_WIN64)
  GTEST_SKIP() << "64-bit Windows walks the unwind tables, not frames laid out by hand";
#endif

  // A chain that leads off the stack ends there, in either profile.
  for (const ProgramProfile* profile : {&kRoutineProfile, &kFileProfile}) {
    Use(*profile);
    FakeFrames f;
    f.Link(0, f.Frame(1), 0x100);
    f.Link(1, reinterpret_cast<void*>(UINTPTR_MAX & ~uintptr_t{15}), 0x200);
    EXPECT_EQ(Walk(f.Frame(0), 16), (Addresses{0x100, 0x200}));
  }
}

TEST_F(BackTraceTest, RealFramesLeadBackThroughTheCallers) {
  probe::Walked walked = probe::WalkFromNested();
  ASSERT_GE(walked.Count, 2);
  EXPECT_EQ(BackTraceLine(walked.Callers[0], true),
            Named(walked.Callers[0], "probe::Nested", walked.NestedLine));
  EXPECT_EQ(BackTraceLine(walked.Callers[1], true),
            Named(walked.Callers[1], "probe::WalkFromNested", walked.OuterLine));
}

}  // namespace
}  // namespace rtl
