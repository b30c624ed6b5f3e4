#pragma once
// dicebox's run-time: reports on standard error, the screen driver behind
// Output and Input from the start.
#include "profile.h"
#include "screen/screen_driver.h"

inline constexpr rtl::ProgramProfile DiceBoxProfile =
    rtl::WithStartStep(rtl::StdErrReports16Digits, rtl::CrtStart);
