#include "errors/error_report.h"

#include "channels/plain_device.h"
#include "channels/text_output.h"
#include "errors/backtrace.h"
#include "errors/run_error.h"
#include "profile.h"

namespace rtl {

namespace {

// Back-trace limits: a report on a screen stays short.
constexpr int kCallerLinesOnCharacterDevice = 9;
constexpr int kCallerLinesAtMost = 257;

void WriteLines(TextRec& channel, const ReportLines& lines) {
  for (const std::string& line : lines) {
    WriteText(channel, line);
    FinishLine(channel);
  }
  FlushText(channel);
}

}  // namespace

TextRec& RunErrorReportChannel() {
  return ActiveProfile().ReportTo == ReportChannel::StdErr ? StdErr : StdOut;
}

ReportLines RunErrorReport() {
  ReportLines lines;
  lines.push_back("Runtime error " + std::to_string(ErrorCode) + " at $" + HexAddress(ErrorAddr));
  lines.push_back(BackTraceLine(ErrorAddr, ErrorAddrIsReturn));
  int capacity = CountsAsCharacterDevice(RunErrorReportChannel().Handle)
                     ? kCallerLinesOnCharacterDevice
                     : kCallerLinesAtMost;
  void* callers[kCallerLinesAtMost];
  int count = CallerAddresses(ErrorBase, callers, capacity);
  for (int i = 0; i < count; ++i) lines.push_back(BackTraceLine(callers[i], true));
  lines.push_back("");
  return lines;
}

void WriteReport(TextRec& channel, const ReportLines& lines) {
  uint16_t pending = InOutRes;
  // What the program wrote before it failed comes out before the report
  // about it, as the exit sequence writes Output before the report's
  // channel. A failure there is not reported on its own: the report's write
  // on the same handle meets it again and falls back to standard error.
  if (pending == 0 && &channel != &Output && Output.Mode == FileMode::Output) {
    FlushText(Output);
    InOutRes = 0;
  }
  WriteLines(channel, lines);
  if (InOutRes == 0 || pending != 0 || &channel == &StdErr || StdErr.Mode != FileMode::Output) {
    return;
  }
  InOutRes = 0;
  WriteLines(StdErr, lines);
  InOutRes = 0;
}

}  // namespace rtl
