/*
 * Turns each mismatch between a published table's number and the value the code holds into one
 * non-fatal gtest failure. Each expect_ function compares first and formats only on a difference.
 * Both sides are rendered the same way: hex or decimal integers, shortest round-trip doubles,
 * quoted text or coordinate pairs. They then go to differs, which writes the where, what, table
 * and source line. expect_rows builds on expect_number, expect_point and expect_double and names
 * each row by its index.
 */
#include "tests/published/compare.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <bit>

namespace published {
namespace {

// Hex is used only for non-negative values, cast to 32 bits. A negative number in a hex-style
// field falls back to decimal, so -1 prints as -1 and not as a wrapped 32-bit pattern.
std::string shown(Style style, std::int64_t value) {
  if (style == Style::hex && value >= 0) return hex(static_cast<std::uint32_t>(value));
  return std::to_string(value);
}

// Shortest text that reads back to the same double.
std::string shown(double value) { return fmt::format("{}", value); }

std::string shown(Point point) { return fmt::format("({}, {})", point.x, point.y); }

// ADD_FAILURE records a non-fatal failure, so a test keeps checking after a mismatch and reports
// every difference, not only the first.
void differs(std::string_view where, std::string_view what, std::string_view table, std::string_view actual,
             const Source& source) {
  ADD_FAILURE() << where << ": " << what << ": table " << table << ", " << source.name() << " " << actual;
}

}  // namespace

void expect_number(std::string_view where, std::string_view what, Style style, std::int64_t table, std::int64_t actual,
                   const Source& source) {
  if (table != actual) differs(where, what, shown(style, table), shown(style, actual), source);
}

void expect_double(std::string_view where, std::string_view what, double table, double actual, const Source& source) {
  // Compares bit patterns, not values with ==. So 0.0 and -0.0 count as different, and a NaN
  // matches only a NaN with the same bits.
  if (std::bit_cast<std::uint64_t>(table) != std::bit_cast<std::uint64_t>(actual))
    differs(where, what, shown(table), shown(actual), source);
}

void expect_text(std::string_view where, std::string_view what, std::string_view table, std::string_view actual,
                 const Source& source) {
  // Quoting both sides makes leading or trailing spaces visible in the failure message.
  if (table != actual) differs(where, what, fmt::format("\"{}\"", table), fmt::format("\"{}\"", actual), source);
}

void expect_point(std::string_view where, std::string_view what, Point table, Point actual, const Source& source) {
  if (table.x != actual.x || table.y != actual.y) differs(where, what, shown(table), shown(actual), source);
}

void expect_rows(std::string_view where, const std::vector<Row>& table, const std::vector<Row>& actual,
                 const Source& source) {
  // A count mismatch is reported once here. The loop then compares only the rows both sides have,
  // so extra or missing rows are never indexed.
  expect_number(where, "number of rows", Style::decimal, static_cast<std::int64_t>(table.size()),
                static_cast<std::int64_t>(actual.size()), source);
  for (std::size_t r = 0; r < table.size() && r < actual.size(); ++r) {
    // Row indices start at zero. The third row of a table named by where reads as that name
    // followed by ", row 2".
    const std::string row = fmt::format("{}, row {}", where, r);
    expect_point(row, "point", table[r].point, actual[r].point, source);
    expect_double(row, "value", table[r].value, actual[r].value, source);
  }
}

}  // namespace published
