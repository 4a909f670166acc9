// Files and text that come from outside: layouts, scenarios and modules are
// read only from regular files (a FIFO would block, a device never end, a
// folder says nothing), and a message quotes only a short, printable
// excerpt of what it complains about, however long or binary the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace panelhost {

// The largest layout or scenario file the host reads.
inline constexpr std::uintmax_t kMaxInputFileBytes = 16u << 20;

class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "a folder", "a FIFO", "a character device", ... for messages.
const char* file_kind_name(std::filesystem::file_type type);

// What keeps `path` from being read as a file, or nothing for a regular
// file (or a link to one): "no such file", "is a folder, not a file", "is a
// FIFO, not a regular file", ... Looks at the path without opening it.
std::optional<std::string> input_file_problem(const std::filesystem::path& path);

// A whole regular file of at most kMaxInputFileBytes; throws InputError
// saying what is wrong ("no such file", "is a folder, not a file", ...),
// for the caller to name the file and what it is.
std::string read_input_file(const std::filesystem::path& path);

// `text` for a message: at most `limit` bytes of it, bytes outside
// printable ASCII written as \xNN (a tab as \t), and "..." with the whole
// length where it was cut.
std::string printable(std::string_view text, std::size_t limit = 48);
// The same in double quotes.
std::string excerpt(std::string_view text, std::size_t limit = 48);

}  // namespace panelhost
