// Comparing a published number with what the code holds. Each difference is
// one test failure that says where the gauges' tables state the number, what
// it is, the table's value and the other side's:
//
//   Ejection Seat Handle, mouse handlers (ejection_handle_mouse): key event:
//   table 0x1029B, facts 0x1029C (ejection_handle::kEjectEvent)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/published/published_numbers.h"

namespace published {

// How the gauges' tables write a number: ids of key events, help ids, image
// flags and bitmaps in hex, everything else in decimal.
enum class Style { decimal, hex };

// What the table's number is compared with: "module", or "facts (NAME)".
class Source {
 public:
  explicit Source(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

void expect_number(std::string_view where, std::string_view what, Style style, std::int64_t table, std::int64_t actual,
                   const Source& source);
// Bit for bit.
void expect_double(std::string_view where, std::string_view what, double table, double actual, const Source& source);
void expect_text(std::string_view where, std::string_view what, std::string_view table, std::string_view actual,
                 const Source& source);
void expect_point(std::string_view where, std::string_view what, Point table, Point actual, const Source& source);
// Row by row, in stored order; `where` names the table ("nonlinearity table
// of the left needle").
void expect_rows(std::string_view where, const std::vector<Row>& table, const std::vector<Row>& actual,
                 const Source& source);

}  // namespace published
