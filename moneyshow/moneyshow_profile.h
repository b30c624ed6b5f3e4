#pragma once
// moneyshow's run-time: run-time errors become exceptions, reported on
// standard output; the regional settings are read at start.
#include "international.h"
#include "profile.h"

inline constexpr rtl::ProgramProfile MoneyShowProfile =
    rtl::WithStartStep(rtl::WithExceptionForm(rtl::StdOutReports8Digits), rtl::InitInternational);
