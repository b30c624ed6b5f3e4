// Whole games against the in-memory console: each answer is typed only once
// the game waits for it, and the screen is checked at that moment.
#include "game.h"

#include "dice.h"
#include "random.h"
#include "screen_fixture.h"

namespace {

// The game writes a blank after each question's colon. It is missing here because rows are
// compared without their trailing blanks.
const std::string kCountQuestion = ">>How many dice will we Roll this game? (1-5, or 0 to exit):";
const std::string kRangeMessage = ">>The legal range is 1-5 Dice!";
const std::string kRollAgain = ">>Roll again? (Y/N):";
const std::string kAnotherGame = ">>Play another game? (Y/N):";

// Column of the first frame for 1 to 5 dice.
constexpr int kDiceX[6] = {0, 35, 31, 26, 22, 17};

// A test first scripts its whole dialogue with Answer and only then calls Play. The console runs
// one step each time the game waits for input, so a check sees the effect of the answers before
// its own.
class GameTest : public ScreenTest {
 protected:
  // Types `line` and Enter once the game waits for input, after `check` has
  // looked at the screen as the previous answer left it.
  void Answer(const std::string& line, const std::function<void()>& check = nullptr) {
    // The line and the check are captured by value because the step runs during the game, after
    // Answer has returned.
    console.Steps.push_back([this, line, check] {
      if (check) check();
      console.QueueText(line + "\r");
    });
  }

  void Play() {
    PlayDiceBox();
    // Without this count, a game that stopped early would skip the remaining checks and still
    // pass.
    EXPECT_EQ(console.StepsRun(), console.Steps.size()) << "the game ended before every answer";
  }

  void ExpectWaitingAt(int column, int row) const {
    EXPECT_EQ(console.CursorColumn(), column);
    EXPECT_EQ(console.CursorRow(), row);
  }

  void ExpectBanner() const {
    EXPECT_EQ(console.Row(1), std::string(26, ' ') + "\xC9" + std::string(23, '\xCD') + "\xBB");
    EXPECT_EQ(console.Row(2), std::string(26, ' ') + "\xBA GONNA Roll THE BONES! \xBA");
    EXPECT_EQ(console.Row(3), std::string(26, ' ') + "\xC8" + std::string(23, '\xCD') + "\xBC");
  }

  void ExpectAskingForCount() const {
    EXPECT_EQ(console.Row(6), kCountQuestion);
    for (int row = 7; row <= 18; ++row) EXPECT_EQ(console.Row(row), "") << "row " << row;
    // The question with its closing blank is 61 characters long, so the cursor waits in column 62.
    ExpectWaitingAt(62, 6);
  }

  // `count` framed dice with valid faces at their places on rows 9 to 13,
  // and nothing else there; gives the faces, left to right.
  std::vector<int> ExpectDice(int count) const {
    const int first = kDiceX[count];
    std::string top = std::string(first - 1, ' ');
    std::string bottom = top;
    for (int i = 0; i < count; ++i) {
      if (i > 0) top += "  ", bottom += "  ";
      top += "\xC9" + std::string(5, '\xCD') + "\xBB";
      bottom += "\xC8" + std::string(5, '\xCD') + "\xBC";
    }
    EXPECT_EQ(console.Row(9), top);
    EXPECT_EQ(console.Row(13), bottom);
    std::vector<int> faces;
    for (int i = 0; i < count; ++i) {
      int x = first + 9 * i;
      // Stays -1 when no picture matches in all three rows. Faces count from 0, so 2 stands for
      // three pips.
      int face = -1;
      for (int f = 0; f < 6 && face < 0; ++f) {
        bool same = true;
        for (int j = 0; j < 3; ++j) {
          same = same && console.TextAt(x + 1, 10 + j, 5) == DiceFaces[f][j].View();
        }
        if (same) face = f;
      }
      EXPECT_GE(face, 0) << "die " << i << " shows no valid face";
      faces.push_back(face);
    }
    for (int row = 10; row <= 12; ++row) {
      std::string line = console.Row(row);
      // The last die's right bar stands here: three dice from column 26 end at 26 + 27 - 3 = 50. A
      // longer row means something was left to the right of the dice.
      EXPECT_EQ(line.size(), static_cast<size_t>(first + 9 * count - 3)) << "row " << row;
      EXPECT_EQ(line.substr(0, first - 1), std::string(first - 1, ' '));
    }
    return faces;
  }

  void ExpectNoDice() const {
    for (int row = 7; row <= 18; ++row) EXPECT_EQ(console.Row(row), "") << "row " << row;
  }
};

TEST_F(GameTest, ThreeDiceRolledAgainThenNoMoreGames) {
  Answer("3", [&] {
    ExpectBanner();
    ExpectAskingForCount();
  });
  // The first throw is seeded from the tick counter, so only the validity of its faces can be
  // checked, not their values.
  Answer("y", [&] {
    ExpectDice(3);
    EXPECT_EQ(console.Row(16), kRollAgain);
    ExpectWaitingAt(22, 16);
    RandSeed = 1;  // the next roll is known: three, six and five pips
  });
  Answer("n", [&] {
    // Seed 1 gives 1791095845 as its first word; times 6, the high half is 2, the face with three
    // pips.
    EXPECT_EQ(ExpectDice(3), (std::vector<int>{2, 5, 4}));
    EXPECT_EQ(console.Row(16), kRollAgain);  // the answer "y" is gone
    EXPECT_EQ(console.Row(18), "");
    ExpectWaitingAt(22, 16);
  });
  Answer("n", [&] {
    EXPECT_EQ(console.Row(16), kRollAgain + " n");
    EXPECT_EQ(console.Row(18), kAnotherGame);
    ExpectWaitingAt(29, 18);
  });
  Play();
  // Declining both questions clears nothing: the last throw and the banner stay on the screen
  // after the game returns.
  EXPECT_EQ(ExpectDice(3), (std::vector<int>{2, 5, 4}));
  EXPECT_EQ(console.Row(18), kAnotherGame + " n");
  // The Enter that closed the last answer on row 18 moved the cursor down.
  ExpectWaitingAt(1, 19);
  ExpectBanner();
}

TEST_F(GameTest, CountsOutOfRangeAreAskedAgain) {
  Answer("6");
  // By now the rejected 6 has been wiped from row 6 by the repeated question, while the message on
  // row 24 outlives that clearing.
  Answer("-1", [&] {
    EXPECT_EQ(console.Row(24), kRangeMessage);
    ExpectAskingForCount();
  });
  Answer("2", [&] {
    EXPECT_EQ(console.Row(24), kRangeMessage);
    ExpectAskingForCount();
  });
  Answer("n", [&] {
    // The accepted count, not the repeated question, is what removes the message.
    EXPECT_EQ(console.Row(24), "");
    ExpectDice(2);
  });
  Answer("n");
  Play();
}

TEST_F(GameTest, LargeCountsAreOutOfRangeToo) {
  // Kept whole: 4294967296 is not 0 and 4294967297 is not 1.
  for (const char* count : {"4294967297", "4294967296", "9223372036854775807", "-4294967296"}) {
    Answer(count);
    // The empty line adds a wait at which the screen can be checked after the rejected count. The
    // count is copied into the check because the loop variable is gone by the time Play runs it.
    Answer("", [&, count] {
      SCOPED_TRACE(count);
      EXPECT_EQ(console.Row(24), kRangeMessage);
      ExpectAskingForCount();
    });
  }
  // The empty line leaves the question waiting on the next row; 0 there ends.
  Answer("0", [&] { ExpectWaitingAt(1, 7); });
  Play();
  // Row 24 is cleared before Quit is looked at, so a closing 0 removes the message too.
  EXPECT_EQ(console.Row(24), "");
}

struct EndCase {
  const char* name;
  const char* typed;
};

class GameEnds : public GameTest, public ::testing::WithParamInterface<EndCase> {};

// Whatever way zero is written, the game ends without dice and without asking either yes/no
// question.
TEST_P(GameEnds, AtOnceWithoutDice) {
  Answer(GetParam().typed);
  Play();
  ExpectBanner();
  EXPECT_EQ(console.Row(6), kCountQuestion + " " + GetParam().typed);
  for (int row = 7; row <= 24; ++row) EXPECT_EQ(console.Row(row), "") << "row " << row;
  // Clearing the message row is the last thing done before the game ends, which leaves the cursor
  // there.
  ExpectWaitingAt(1, 24);
}

// "0 dice" counts as zero because the blank ends the number and the rest of the line is dropped.
INSTANTIATE_TEST_SUITE_P(Zero, GameEnds,
                         ::testing::Values(EndCase{"Zero", "0"}, EndCase{"MinusZero", "-0"},
                                           EndCase{"HexZero", "$0"}, EndCase{"ZeroZeroZero", "000"},
                                           EndCase{"ZeroDice", " 0 dice"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CountCase {
  const char* name;
  const char* typed;
  int dice;
};

class GameCounts : public GameTest, public ::testing::WithParamInterface<CountCase> {};

// One count and two refusals make the shortest complete game, so the dice are checked at the first
// refusal.
TEST_P(GameCounts, PlayWithThatManyDice) {
  Answer(GetParam().typed);
  Answer("n", [&] { ExpectDice(GetParam().dice); });
  Answer("n");
  Play();
}

// The prefixes choose the base: "%11" is binary for 3. A blank or tab ends the number, whereas
// letters directly after the digits are an error, as the last test shows.
INSTANTIATE_TEST_SUITE_P(
    Typed, GameCounts,
    ::testing::Values(CountCase{"One", "1", 1}, CountCase{"Four", "4", 4},
                      CountCase{"Five", "5", 5}, CountCase{"DollarHex", "$3", 3},
                      CountCase{"ZeroXHex", "0x3", 3}, CountCase{"Binary", "%11", 3},
                      CountCase{"Octal", "&3", 3}, CountCase{"PlusTwo", "+2", 2},
                      CountCase{"ThreeBlankDice", "3 dice", 3},
                      CountCase{"LeadingBlanks", "   3", 3}, CountCase{"TrailingTab", "5\t", 5}),
    [](const auto& info) { return std::string(info.param.name); });

struct RollAgainCase {
  const char* name;
  const char* typed;
  bool rollsAgain;
};

class GameRollAgain : public GameTest, public ::testing::WithParamInterface<RollAgainCase> {};

// Only the first character decides.
TEST_P(GameRollAgain, AnswerDecidedByItsFirstCharacter) {
  const RollAgainCase& c = GetParam();
  Answer("2");
  Answer(c.typed);
  // This "n" goes to whichever question is up: "Roll again?" after another throw, "Play another
  // game?" otherwise.
  Answer("n", [&] {
    if (c.rollsAgain) {
      EXPECT_EQ(console.Row(16), kRollAgain);
      EXPECT_EQ(console.Row(18), "");
      ExpectWaitingAt(22, 16);
    } else {
      EXPECT_EQ(console.Row(18), kAnotherGame);
      ExpectWaitingAt(29, 18);
    }
    ExpectDice(2);
  });
  // After a second throw the "n" above only ended the rolling, so the other question still needs
  // its answer.
  if (c.rollsAgain) Answer("n");
  Play();
}

// An empty line and " y" both mean no: the character read first is the line end or the blank, not
// the letter.
INSTANTIATE_TEST_SUITE_P(
    Answers, GameRollAgain,
    ::testing::Values(RollAgainCase{"LowerY", "y", true}, RollAgainCase{"UpperY", "Y", true},
                      RollAgainCase{"LowerYes", "yes", true},
                      RollAgainCase{"UpperYes", "Yes", true}, RollAgainCase{"EmptyLine", "", false},
                      RollAgainCase{"LowerN", "n", false}, RollAgainCase{"UpperN", "N", false},
                      RollAgainCase{"BlankThenY", " y", false},
                      RollAgainCase{"OtherLetter", "x", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, AnotherGameAsksForTheCountAgain) {
  Answer("3");
  Answer("n");
  Answer("Yes");
  Answer("1", [&] {
    ExpectBanner();
    ExpectAskingForCount();  // rows 7 to 18 blanked: dice and questions gone
  });
  Answer("n", [&] { ExpectDice(1); });
  Answer("x");  // anything but y ends
  Play();
  EXPECT_EQ(console.Row(18), kAnotherGame + " x");
}

// Reading a number passes over empty lines within a single read, so the question is not written
// again and the cursor just moves down a row each time.
TEST_F(GameTest, EmptyLinesAtTheCountQuestionWaitOnTheNextRows) {
  Answer("");
  Answer("", [&] {
    EXPECT_EQ(console.Row(6), kCountQuestion);
    ExpectWaitingAt(1, 7);
  });
  Answer("1", [&] {
    EXPECT_EQ(console.Row(6), kCountQuestion);
    ExpectWaitingAt(1, 8);
  });
  Answer("n", [&] { ExpectDice(1); });
  Answer("n");
  Play();
}

TEST_F(GameTest, EmptyLinesBelowTheLastRowScrollTheBannerAway) {
  // The 19th and 20th empty lines and the count's own line end on row 24:
  // three scrolls, and nothing is redrawn.
  for (int i = 0; i < 20; ++i) Answer("");
  Answer("1", [&] { ExpectWaitingAt(1, 24); });
  // Three scrolls take the question from row 6 to row 3 and the banner off the top. The "1" typed
  // on row 24 moved up only with the last of them, to row 23.
  Answer("n", [&] {
    EXPECT_EQ(console.Row(1), "");
    EXPECT_EQ(console.Row(2), "");
    EXPECT_EQ(console.Row(3), kCountQuestion);
    EXPECT_EQ(console.Row(23), "1");
    // Later output still goes to the fixed rows.
    ExpectDice(1);
    EXPECT_EQ(console.Row(16), kRollAgain);
    ExpectWaitingAt(22, 16);
  });
  Answer("n");
  Play();
}

// With a single step scripted, a game that took the end of input for a yes would go on rolling
// instead of returning.
TEST_F(GameTest, EndOfInputEndsTheGame) {
  // No more keys at "Roll again?": that is no, and so is the next question.
  Answer("2");
  Play();
  ExpectDice(2);
  EXPECT_EQ(console.Row(16), kRollAgain);
  EXPECT_EQ(console.Row(18), kAnotherGame);
}

using GameDeathTest = GameTest;

TEST_F(GameDeathTest, MalformedCountStopsWithError106) {
  Answer("3dice");
  // The game runs in a child process here, because the failed check ends the whole process. It is
  // called directly, not through Play, whose step count would never be reached.
  EXPECT_EXIT(PlayDiceBox(), ::testing::ExitedWithCode(106), "");
}

}  // namespace
