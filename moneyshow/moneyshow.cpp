// moneyshow: shows one Currency value as plain number text and as money text
// under the user's regional settings, on one line, the two joined by a lone
// carriage return; then waits for Enter.
#include <string>

#include "channels/text_input.h"
#include "channels/text_output.h"
#include "currency.h"
#include "currency_to_text.h"
#include "errors/exit_sequence.h"
#include "errors/run_error.h"
#include "format.h"
#include "international.h"
#include "moneyshow_profile.h"
#include "start_up.h"

using namespace rtl;

Currency C;
std::string S;

int main() {
  StartUp(MoneyShowProfile);

  C = 12.345_cur;
  S = "";
  S += "Value " + FloatToStr(C);
  S += std::string(1, '\r');
  S += Format("Formatted as money = %m", {Arg(C)});
  WriteText(Output, S);
  IOCheck();
  FinishLine(Output);
  IOCheck();
  EndLine(Input);
  IOCheck();
  NormalEnd();
}
