#pragma once
// A locale's strftime date and time formats (LC_TIME's d_fmt and t_fmt) read
// as the Windows regional settings write them: the short date as a
// day/month/year picture, its separator, and the time's hour.
#include <optional>
#include <string>
#include <string_view>

namespace rtl {

// The day/month/year picture of a strftime date format: "%d.%m.%Y" is
// "dd.MM.yyyy", "%Y年%m月%d日" is "yyyy'年'MM'月'dd'日'" (literal text that
// holds a letter, or any byte beyond ASCII, is quoted). `dateFormat` is what
// %x stands for. Nothing when the format holds anything a picture cannot
// write: alternative digits or an era (%E, %O), a week number, a time
// field, a padding or case the picture has no letter for, a field written
// twice in a row ("%e%d" would read as one day-name field).
std::optional<std::string> DatePicture(std::string_view format, std::string_view dateFormat);

// The first separator between two fields of a picture DatePicture made, its
// quotes taken off: "." of "dd.MM.yyyy", ". " of "dd. MM. yy". Nothing when
// no literal text stands between two fields.
std::optional<std::string> DatePictureSeparator(std::string_view picture);

// The hour of a strftime time format: whether it is written with a leading
// zero (%H, %I: yes; %k, %l, %-H: no), and the literal text between it and
// the minutes that follow ("." of "%H.%M"; none when a field other than
// the minutes follows). `timeFormat` is what %X stands for, `amPmFormat`
// what %r does. Nothing when the format has no hour, or writes it with
// alternative digits.
struct TimeHour {
  bool LeadingZero;
  std::optional<std::string> Separator;
};
std::optional<TimeHour> HourOfTimeFormat(std::string_view format, std::string_view timeFormat,
                                         std::string_view amPmFormat);

}  // namespace rtl
