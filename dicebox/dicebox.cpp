// dicebox: an interactive full-screen dice roller for an 80 x 24 console.
#include "game.h"
#include "lifecycle/exit_sequence.h"
#include "lifecycle/profile.h"
#include "lifecycle/start_up.h"
#include "screen/screen_driver.h"

using namespace rtl;

namespace {

constexpr ProgramProfile DiceBoxProfile = {
    .ExceptionForm = false,
    .ReportTo = ReportChannel::StdErr,
    .AddressDigits = 16,
    .CharDevice = CharDeviceRule::StandardHandle,
    .FilenameTooLongResult = 3,
    .BackTrace = BackTraceStyle::FileOnly,
    .StopAtStackTop = true,
    .StartStep = CrtStart,
};

}  // namespace

int main() {
  StartUp(DiceBoxProfile);
  PlayDiceBox();
  NormalEnd();
}
