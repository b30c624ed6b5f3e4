/*
 * Runs the whole game as two nested loops over shared globals, below a banner drawn once. The
 * outer loop asks for a count, which leaves either Dice at 1 to 5 or Quit set; the inner one rolls
 * that same count until the answer is no. Fixed screen rows tie the steps together, so each step
 * must clear what an earlier one left on its rows.
 */
#include "game.h"

#include "box_stuff.h"
#include "channels/read_number.h"
#include "channels/text_input.h"
#include "channels/text_output.h"
#include "dice.h"
#include "errors/run_error.h"
#include "random.h"
#include "screen/screen_driver.h"

using namespace rtl;

int32_t I;
bool Quit;
int64_t Dice;
int32_t DiceX;
uint8_t Ch;
String80 Banner;

namespace {

constexpr std::string_view BannerText = "GONNA Roll THE BONES!";
constexpr std::string_view CountQuestion =
    ">>How many dice will we Roll this game? (1-5, or 0 to exit): ";
constexpr std::string_view RangeMessage = ">>The legal range is 1-5 Dice!";
constexpr std::string_view RollAgainQuestion = ">>Roll again? (Y/N): ";
constexpr std::string_view AnotherGameQuestion = ">>Play another game? (Y/N): ";

constexpr int32_t LineWidth = 80;
constexpr uint8_t QuestionRow = 6;
constexpr uint8_t LastClearedRow = 18;
constexpr int32_t DiceRow = 9;
constexpr uint8_t RollAgainRow = 16;
constexpr uint8_t AnotherGameRow = 18;
constexpr uint8_t MessageRow = 24;
constexpr int64_t MostDice = 5;

// One output statement: the text is on the screen at once.
void Say(std::string_view text) {
  WriteText(Output, text);
  IOCheck();
  FinishWrite(Output);
  IOCheck();
}

bool IsYes(uint8_t answer) {
  return answer == 'Y' || answer == 'y';
}

void AskForCount() {
  do {
    // Blanks the previous question and answer, the dice and both yes/no
    // questions; the range message on row 24 stays.
    for (I = QuestionRow; I <= LastClearedRow; ++I) {
      GotoXY(1, LowByte(I));
      ClrEol();
    }
    GotoXY(1, QuestionRow);
    Say(CountQuestion);
    int64_t value = ReadInteger(Input);
    IOCheck();
    // Kept in 64 bits until the range check, so a large entry can't be narrowed into the legal
    // range first.
    Dice = value;
    EndLine(Input);
    IOCheck();
    if (Dice == 0) {
      Quit = true;
    } else if (Dice < 1 || Dice > MostDice) {
      GotoXY(1, MessageRow);
      Say(RangeMessage);
    }
  } while (Dice < 0 || Dice > MostDice);
}

uint8_t AskYesNo(uint8_t row, std::string_view question) {
  GotoXY(1, row);
  Say(question);
  uint8_t answer = ReadChar(Input);
  IOCheck();
  EndLine(Input);
  IOCheck();
  return answer;
}

}  // namespace

void PlayDiceBox() {
  Randomize();
  ClrScr();
  Quit = false;
  Banner = BannerText;
  // The 21-character banner gets a 25-column frame, centred at column 27 by the negative X; the
  // text starts at (80 - 21) / 2 = 29, one blank inside the bar.
  MakeBox(-1, 1, Banner.Length + 4, 3, PCLineChars);
  GotoXY(LowByte((LineWidth - Banner.Length) / 2), 2);
  Say(Banner.View());

  do {
    AskForCount();
    // The range message outlasts the repeated question and goes only here, once a count is
    // accepted.
    GotoXY(1, MessageRow);
    ClrEol();
    if (!Quit) {
      // Five dice take 45 columns and start at column 17; one die starts at 35.
      DiceX = static_cast<int32_t>((LineWidth - Dice * DieSpacing) / 2);
      do {
        // Removes the previous question and answer before the new throw appears.
        GotoXY(1, RollAgainRow);
        ClrEol();
        Roll(DiceX, DiceRow, static_cast<int32_t>(Dice));
        Ch = AskYesNo(RollAgainRow, RollAgainQuestion);
      } while (IsYes(Ch));
      Ch = AskYesNo(AnotherGameRow, AnotherGameQuestion);
      if (!IsYes(Ch)) Quit = true;
    }
  } while (!Quit);
}
