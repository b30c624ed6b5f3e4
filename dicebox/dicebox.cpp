// dicebox: an interactive full-screen dice roller for an 80 x 24 console.
#include "exit_sequence.h"
#include "game.h"
#include "profile.h"
#include "screen_driver.h"
#include "start_up.h"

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
  // Has to come first: the game writes to the screen at once and needs the driver behind Output
  // and Input.
  StartUp(DiceBoxProfile);
  PlayDiceBox();
  // Reached only once PlayDiceBox returns; a malformed count ends the program inside it.
  NormalEnd();
}
