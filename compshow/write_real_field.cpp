// Writing a real value as a field of a text output.
#include "channels/text_output.h"
#include "errors/run_error.h"
#include "real_to_text.h"

namespace rtl {

void WriteRealField(TReal_Type kind, int32_t decimals, int32_t width, long double value,
                    TextRec& t) {
  if (InOutRes != 0) return;
  char field[MaxFieldLength];
  const int length = RealToFieldChars(field, width, decimals, value, kind);
  // The conversion pads to 255 at most; write text adds the blanks of a
  // wider field and refuses a channel that is not open for output.
  WriteText(t, std::string_view(field, static_cast<size_t>(length)), width);
}

}  // namespace rtl
