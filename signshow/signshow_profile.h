#pragma once
// signshow's run-time: reports on standard output, the screen driver behind
// Output and Input from the start.
#include "profile.h"
#include "screen/screen_driver.h"

inline constexpr rtl::ProgramProfile SignShowProfile =
    rtl::WithStartStep(rtl::StdOutReports8Digits, rtl::CrtStart);
