// strftime date and time formats read as the Windows regional settings
// write them.
#include "locale/date_pictures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace rtl {
namespace {

const std::optional<std::string> kNone;

TEST(DatePictures, ShortDatePictureAndItsSeparator) {
  const struct {
    const char* Format;
    std::optional<std::string> Picture;
    std::optional<std::string> Separator;
  } cases[] = {
      {"%d.%m.%Y", "dd.MM.yyyy", "."},
      {"%-d/%-m/%y", "d/M/yy", "/"},
      {"%_d-%_m-%y", "d-M-yy", "-"},
      {"%e.%m.%Y", "d.MM.yyyy", "."},
      {"%0e.%0m.%C%y", "dd.MM.yyyy", "."},
      {"%d. %m. %y", "dd. MM. yy", ". "},
      {"%A %d %b %Y", "dddd dd MMM yyyy", " "},
      {"%a, %h %e %B", "ddd, MMM d MMMM", ", "},
      // Text that holds letters, or bytes beyond ASCII, is quoted; the
      // separator is the text between the first two fields, unquoted.
      {"%a, %Y.eko %bren %da", "ddd, yyyy'.eko 'MMM'ren 'dd'a'", ", "},
      {"%Y\u5E74%m\u6708%d\u65E5", "yyyy'\u5E74'MM'\u6708'dd'\u65E5'", "\u5E74"},
      {"kl %d/%m", "'kl 'dd/MM", "/"},
      {"%y/%m%%%d", "yy/MM%dd", "/"},
      {"%Y%m%d", "yyyyMMdd", kNone},
      {"%d", "dd", kNone},
      {"%A %d.%m", "dddd dd.MM", " "},
      // The formats that stand for others.
      {"%D", "MM/dd/yy", "/"},
      {"%F", "yyyy-MM-dd", "-"},
      {"%x", kNone, kNone},  // names itself
      // Nothing a picture writes: eras, alternative digits, week numbers,
      // time fields, widths, case, a century alone, adjacent fields of one
      // letter, a quote, a format cut short.
      {"%d/%m/%Ey", kNone, kNone},
      {"%Od-%Om-%Oy", kNone, kNone},
      {"%Y-W%V", kNone, kNone},
      {"%d/%m/%y %H:%M", kNone, kNone},
      {"%10d/%m", kNone, kNone},
      {"%^a %d", kNone, kNone},
      {"%-y/%m", kNone, kNone},
      {"%C/%m", kNone, kNone},
      {"%e%d", kNone, kNone},
      {"%m%b", kNone, kNone},
      {"%d 'de' %B", kNone, kNone},
      {"%d.%m.%", kNone, kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Format);
    const std::optional<std::string> picture = DatePicture(c.Format, c.Format);
    EXPECT_EQ(picture, c.Picture);
    if (picture) {
      EXPECT_EQ(DatePictureSeparator(*picture), c.Separator);
    }
  }
  EXPECT_EQ(DatePicture("%x (%a)", "%d/%m/%y"), "dd/MM/yy (ddd)");
}

TEST(DatePictures, TheHourAndWhatPartsItFromTheMinutes) {
  const struct {
    const char* Format;
    const char* AmPm;
    std::optional<bool> LeadingZero;
    std::optional<std::string> Separator;
  } cases[] = {
      {"%T", "", true, ":"},
      {"%H.%M.%S", "", true, "."},
      {"%k:%M:%S", "", false, ":"},
      {"%l:%M:%S %p", "", false, ":"},
      {"%-H:%M", "", false, ":"},
      {"%_I:%M", "", false, ":"},
      {"%0k:%M", "", true, ":"},
      {"%Z %I:%M:%S %p", "", true, ":"},
      {"kl. %H.%M %z", "", true, "."},
      {"%H\u6642%M\u5206%S\u79D2", "", true, "\u6642"},
      {"%R", "", true, ":"},
      {"%r", "%p %I.%M", true, "."},
      {"%r", "", true, ":"},            // an empty %r is the C one
      {"%X", "", std::nullopt, kNone},  // names itself
      {"%H%M", "", true, kNone},
      {"%H:%S", "", true, kNone},
      {"%H", "", true, kNone},
      {"%OH:%OM:%OS", "", std::nullopt, kNone},
      {"%3H:%M", "", std::nullopt, kNone},
      {"%^H:%M", "", std::nullopt, kNone},
      {"%p", "", std::nullopt, kNone},
      {"%H:%", "", std::nullopt, kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Format);
    const std::optional<TimeHour> hour = HourOfTimeFormat(c.Format, c.Format, c.AmPm);
    ASSERT_EQ(hour.has_value(), c.LeadingZero.has_value());
    if (!hour) continue;
    EXPECT_EQ(hour->LeadingZero, *c.LeadingZero);
    EXPECT_EQ(hour->Separator, c.Separator);
  }
  EXPECT_EQ(HourOfTimeFormat("%X", "%k.%M", "")->Separator, ".");
}

}  // namespace
}  // namespace rtl
