// dicebox: an interactive full-screen dice roller for an 80 x 24 console.
#include "dicebox_profile.h"
#include "errors/exit_sequence.h"
#include "game.h"
#include "start_up.h"

using namespace rtl;

int main() {
  // Has to come first: the game writes to the screen at once and needs the driver behind Output
  // and Input.
  StartUp(DiceBoxProfile);
  PlayDiceBox();
  // Reached only once PlayDiceBox returns; a malformed count ends the program inside it.
  NormalEnd();
}
