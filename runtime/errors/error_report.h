#pragma once
// The reports that end a program after a failure: the run-time error report
// and the unhandled-exception report.
#include <string>
#include <vector>

#include "channels/text_rec.h"

namespace rtl {

using ReportLines = std::vector<std::string>;

// The channel the running program's run-time error reports go to.
TextRec& RunErrorReportChannel();

// "Runtime error n at $ADDR", the back-trace lines, an empty line.
ReportLines RunErrorReport();

// Writes out what waits in Output, then the lines to `channel` without I/O
// checks, each ended through finish a line. When the channel cannot take
// them and it is not standard error already, they go to standard error
// instead, so that a report is not lost with the output it is about.
void WriteReport(TextRec& channel, const ReportLines& lines);

}  // namespace rtl
