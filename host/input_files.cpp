/*
 * Reads files and quotes text for messages: input_file_problem judges a path by its status alone,
 * read_input_file calls it first and then bounds and reads the whole file, throwing InputError
 * with only the problem so that the caller names the file, and printable and excerpt turn any
 * bytes into a short line for a message.
 */
#include "host/input_files.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace panelhost {

const char* file_kind_name(std::filesystem::file_type type) {
  switch (type) {
    case std::filesystem::file_type::directory: return "a folder";
    case std::filesystem::file_type::fifo: return "a FIFO";
    case std::filesystem::file_type::socket: return "a socket";
    case std::filesystem::file_type::block: return "a block device";
    case std::filesystem::file_type::character: return "a character device";
    case std::filesystem::file_type::symlink: return "a symbolic link";
    case std::filesystem::file_type::regular: return "a regular file";
    default: return "an unknown kind of file";
  }
}

std::optional<std::string> input_file_problem(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  // Tested before `error`, since status reports a missing path as not_found and also sets the
  // error code; this keeps the short "no such file" over the system's message.
  if (status.type() == std::filesystem::file_type::not_found) return "no such file";
  if (error) return fmt::format("cannot look at it: {}", error.message());
  if (status.type() == std::filesystem::file_type::regular) return std::nullopt;
  if (status.type() == std::filesystem::file_type::directory) return "is a folder, not a file";
  return fmt::format("is {}, not a regular file", file_kind_name(status.type()));
}

std::string read_input_file(const std::filesystem::path& path) {
  if (const auto problem = input_file_problem(path)) throw InputError(*problem);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // Only a size that file_size reports is held to the limit; the message gives the limit in MiB,
  // so 16 << 20 bytes is shown as 16.
  if (!error && size > kMaxInputFileBytes)
    throw InputError(fmt::format("{} bytes is more than the {} MiB a file may have", size, kMaxInputFileBytes >> 20));
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError("cannot open it");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw InputError("reading failed");
  return std::move(text).str();
}

std::string printable(std::string_view text, std::size_t limit) {
  std::string quoted;
  for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\t') {
      quoted += "\\t";
    } else if (byte < 0x20 || byte >= 0x7F) {
      quoted += fmt::format("\\x{:02x}", byte);
    } else {
      quoted += static_cast<char>(byte);
    }
  }
  // Counts input bytes, not output: with limit 48, a 60-byte text gives its first 48 bytes quoted,
  // then "... (60 bytes)".
  if (text.size() > limit) quoted += fmt::format("... ({} bytes)", text.size());
  return quoted;
}

std::string excerpt(std::string_view text, std::size_t limit) {
  // Cutting to `limit` first keeps printable from adding its own suffix, so the "..." falls after
  // the closing quote.
  std::string quoted = '"' + printable(text.substr(0, limit), limit) + '"';
  if (text.size() > limit) quoted += fmt::format("... ({} bytes)", text.size());
  return quoted;
}

}  // namespace panelhost
