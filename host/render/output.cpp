/*
 * Writes pictures out through a temporary file beside the target that is renamed over it only when
 * complete. write_temporary and rename_into_place are the two halves: write_file_atomically runs
 * them back to back, and StagedFiles runs the first for each file and the second for all of them
 * in commit(). GifWriter streams frames through giflib into its own temporary file in the order
 * constructor, add() any number of times, then finish(), which renames it. Each frame is held back
 * until the next one that differs arrives, so identical frames only lengthen its delay.
 */
#include "host/render/output.h"

#include <fmt/format.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <unordered_map>

#include "host/render/quantise.h"
#include "host/input_files.h"

namespace panelhost::render {
namespace {

// Builds a hidden name such as ".out.png.<16 hex digits>.part" in the target's own folder, so the
// final rename never crosses file systems; the one static generator is seeded once and shared by
// every call.
std::filesystem::path temporary_name(const std::filesystem::path& path) {
  static std::mt19937_64 random{std::random_device{}()};
  return path.parent_path() / fmt::format(".{}.{:016x}.part", path.filename().string(), random());
}

void make_parent(const std::filesystem::path& path) {
  const auto parent = path.parent_path();
  // A bare file name has no parent to create; it goes in the current folder.
  if (parent.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(parent, error);
  if (error) throw RenderError(fmt::format("{}: cannot make its folder: {}", path.string(), error.message()));
}

// Puts the finished temporary file `from` in place of `path`, whose target
// (output_target) is `to`; the target is looked at again just before.
void rename_into_place(const std::filesystem::path& from, const std::filesystem::path& path,
                       const std::filesystem::path& to) {
  std::error_code error;
  try {
    // The target is resolved again, so a link retargeted or a file replaced by a folder during the
    // write is caught. Any RenderError from output_target also removes the temporary before it
    // propagates.
    if (output_target(path) != to) throw RenderError(fmt::format("{}: changed while it was being written", path.string()));
  } catch (const RenderError&) {
    std::filesystem::remove(from, error);
    throw;
  }
  std::filesystem::rename(from, to, error);
  if (error) {
    // The message is copied first because the remove below reuses `error` and would overwrite it.
    const std::string reason = error.message();
    std::filesystem::remove(from, error);
    throw RenderError(fmt::format("{}: cannot put the file in place: {}", path.string(), reason));
  }
}

// Cairo's PNG stream callback: each chunk is appended to the std::string passed as the closure,
// and it never reports failure.
cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::filesystem::path output_target(const std::filesystem::path& path) {
  std::error_code error;
  const auto link = std::filesystem::symlink_status(path, error);
  // The type is tested before `error`, so a missing path is taken as a new file whatever error
  // code accompanies it.
  if (link.type() == std::filesystem::file_type::not_found) return path;
  if (error) throw RenderError(fmt::format("{}: cannot look at it: {}", path.string(), error.message()));
  std::filesystem::path target = path;
  if (std::filesystem::is_symlink(link)) {
    // canonical follows every link in the chain; a dangling link fails here.
    target = std::filesystem::canonical(path, error);
    if (error)
      throw RenderError(fmt::format("{}: is a symbolic link that leads to no file ({}); give the file itself",
                                    path.string(), error.message()));
  }
  const auto status = std::filesystem::status(target, error);
  if (error) throw RenderError(fmt::format("{}: cannot look at it: {}", path.string(), error.message()));
  if (std::filesystem::is_directory(status))
    throw RenderError(fmt::format("{}: is a folder; give a file name", path.string()));
  if (!std::filesystem::is_regular_file(status))
    throw RenderError(fmt::format("{}: is {}; panelhost writes only regular files or new ones", path.string(),
                                  file_kind_name(status.type())));
  return target;
}

namespace {

// `bytes` under a temporary name beside the target of `path`; returns the
// target and the temporary file.
std::pair<std::filesystem::path, std::filesystem::path> write_temporary(const std::filesystem::path& path,
                                                                        std::string_view bytes) {
  make_parent(path);
  const auto target = output_target(path);
  const auto temporary = temporary_name(target);
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  if (!out) throw RenderError(fmt::format("{}: cannot write: {}", path.string(), std::strerror(errno)));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  // A failed write or flush leaves the stream failed; the partial temporary is removed so nothing
  // is left behind.
  if (!out) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw RenderError(fmt::format("{}: writing failed", path.string()));
  }
  return {target, temporary};
}

}  // namespace

void write_file_atomically(const std::filesystem::path& path, std::string_view bytes) {
  const auto [target, temporary] = write_temporary(path, bytes);
  rename_into_place(temporary, path, target);
}

// Only files not yet renamed by commit() remain in staged_, so only their temporaries are removed.
StagedFiles::~StagedFiles() {
  std::error_code ignored;
  for (const Staged& file : staged_) std::filesystem::remove(file.temporary, ignored);
}

void StagedFiles::add(const std::filesystem::path& path, std::string_view bytes) {
  const auto [target, temporary] = write_temporary(path, bytes);
  staged_.push_back({path, target, temporary});
}

void StagedFiles::commit() {
  while (!staged_.empty()) {
    // The entry is taken out before renaming, because rename_into_place removes its temporary
    // itself on failure. If one rename throws, the files already renamed stay in place and the
    // rest are removed by the destructor.
    const Staged file = staged_.front();
    staged_.erase(staged_.begin());
    rename_into_place(file.temporary, file.path, file.target);
  }
}

std::string encode_png(const Image& image) {
  std::string bytes;
  // Pending drawing must reach the surface before cairo reads its pixels.
  image.flush();
  const cairo_status_t status = cairo_surface_write_to_png_stream(image.surface(), append_to_string, &bytes);
  if (status != CAIRO_STATUS_SUCCESS) throw RenderError(fmt::format("PNG encoding: {}", cairo_status_to_string(status)));
  return bytes;
}

void write_png(const std::filesystem::path& path, const Image& image) {
  std::string bytes;
  try {
    bytes = encode_png(image);
  } catch (const RenderError& error) {
    throw RenderError(path.string() + ": " + error.what());
  }
  write_file_atomically(path, bytes);
}

Image flatten(const Image& image, std::uint32_t background_rgb) {
  // The background is filled as opaque ARGB, for example 0x202020 becomes 0xFF202020, and the
  // picture is painted over it, so its alpha blends into that colour.
  Image flat(image.width(), image.height(), CAIRO_FORMAT_RGB24);
  fill(flat, 0xFF000000u | background_rgb);
  const ContextPtr context = flat.context();
  cairo_set_source_surface(context.get(), image.surface(), 0, 0);
  cairo_paint(context.get());
  check(context.get(), "flattening");
  return flat;
}

// --- Animated GIF --------------------------------------------------------------

namespace {

GifFileType* as_gif(void* gif) { return static_cast<GifFileType*>(gif); }

// Smallest bit count, at least 1, whose power of two holds `colours`: 1 or 2 give 1, 3 gives 2, 5
// gives 3, 256 gives 8.
int palette_bits(std::size_t colours) {
  int bits = 1;
  while ((std::size_t{1} << bits) < colours) ++bits;
  return bits;
}

}  // namespace

GifWriter::GifWriter(std::filesystem::path path, std::int32_t width, std::int32_t height)
    : path_(std::move(path)), width_(width), height_(height) {
  // GIF stores the screen size in 16-bit fields.
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535)
    throw RenderError(fmt::format("{}: an animation of {}x{} pixels cannot be made", path_.string(), width, height));
  make_parent(path_);
  target_ = output_target(path_);
  temporary_ = temporary_name(target_);
  int error = 0;
  GifFileType* gif = EGifOpenFileName(temporary_.c_str(), false, &error);
  if (!gif) throw RenderError(fmt::format("{}: cannot write: {}", path_.string(), GifErrorString(error)));
  gif_ = gif;
  // GIF89 is needed for the application and graphics-control extensions written below.
  EGifSetGifVersion(gif, true);
  // No global colour map is written; every frame carries its own local map.
  if (EGifPutScreenDesc(gif, width_, height_, 8, 0, nullptr) == GIF_ERROR) fail("screen descriptor");
  // Play in a loop.
  static const GifByteType kLoopName[] = "NETSCAPE2.0";
  // Sub-block id 1 followed by a little-endian loop count of 0, which means repeat forever.
  static const GifByteType kLoopForever[] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif, 11, kLoopName) == GIF_ERROR || EGifPutExtensionBlock(gif, 3, kLoopForever) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif) == GIF_ERROR)
    fail("loop extension");
  // Until have_previous_ is set these zeros are never compared, so the first frame counts as
  // changed everywhere.
  previous_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
}

GifWriter::~GifWriter() {
  if (gif_) {
    int error = 0;
    EGifCloseFile(as_gif(gif_), &error);
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
  }
}

void GifWriter::fail(const std::string& problem) {
  // giflib's last error on the handle; 0 when there is no handle.
  const int code = gif_ ? as_gif(gif_)->Error : 0;
  throw RenderError(fmt::format("{}: {}: {}", path_.string(), problem, GifErrorString(code)));
}

void GifWriter::add(const Image& frame, std::uint32_t delay_cs) {
  if (!gif_) throw RenderError(path_.string() + ": the animation is already finished");
  if (frame.width() != width_ || frame.height() != height_)
    throw RenderError(fmt::format("{}: a frame of {}x{} in an animation of {}x{}", path_.string(), frame.width(),
                                  frame.height(), width_, height_));
  frame.flush();
  // The rectangle in which this frame differs from the last.
  std::int32_t left = width_, top = height_, right = -1, bottom = -1;
  std::vector<std::uint32_t> current(previous_.size());
  for (std::int32_t y = 0; y < height_; ++y) {
    for (std::int32_t x = 0; x < width_; ++x) {
      // Alpha is masked off, so only the colour decides whether a pixel changed.
      const std::uint32_t rgb = frame.pixel(x, y) & 0xFFFFFFu;
      const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
      current[at] = rgb;
      if (have_previous_ && previous_[at] == rgb) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  previous_ = std::move(current);
  have_previous_ = true;
  if (right < 0) {
    // Nothing changed: the frame before stays up longer.
    if (have_pending_) pending_.delay_cs += delay_cs;
    return;
  }
  // The held frame is written only now, since its delay is final once a differing frame arrives.
  if (have_pending_) flush_pending();
  pending_ = Pending{left, top, right - left + 1, bottom - top + 1, {}, delay_cs};
  pending_.pixels.reserve(static_cast<std::size_t>(pending_.width) * static_cast<std::size_t>(pending_.height));
  // previous_ now holds this frame, so the rectangle is cut from it.
  for (std::int32_t y = top; y <= bottom; ++y)
    for (std::int32_t x = left; x <= right; ++x)
      pending_.pixels.push_back(
          previous_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)]);
  have_pending_ = true;
}

void GifWriter::flush_pending() {
  GifFileType* gif = as_gif(gif_);
  Quantised reduced = quantise(pending_.pixels, pending_.width, pending_.height);
  std::vector<GifByteType>& indices = reduced.indices;
  std::vector<GifColorType> palette;
  for (const PaletteColour& c : reduced.palette) palette.push_back({c.r, c.g, c.b});
  const int bits = palette_bits(palette.size());
  // giflib colour maps must have a power-of-two size: 5 colours are padded with black to 8.
  palette.resize(std::size_t{1} << bits, GifColorType{0, 0, 0});
  ColorMapObject* map = GifMakeMapObject(1 << bits, palette.data());
  if (!map) fail("palette");

  GraphicsControlBlock control{};
  // Leaving each frame in place lets the next, smaller rectangle draw over it, which the
  // difference rectangles rely on.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  // The delay field is 16 bits, so a longer wait such as 70000 is cut to 65535.
  control.DelayTime = static_cast<int>(std::min<std::uint32_t>(pending_.delay_cs, 65535));
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  const bool written = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_ERROR &&
                       EGifPutImageDesc(gif, pending_.left, pending_.top, pending_.width, pending_.height, false, map) !=
                           GIF_ERROR;
  // The map is freed before fail() can throw, whether or not the writes succeeded.
  GifFreeMapObject(map);
  if (!written) fail("frame header");
  for (std::int32_t y = 0; y < pending_.height; ++y) {
    // Indices come row by row, each row pending_.width entries long.
    GifByteType* line = indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(pending_.width);
    if (EGifPutLine(gif, line, pending_.width) == GIF_ERROR) fail("frame pixels");
  }
  ++frames_written_;
  have_pending_ = false;
}

void GifWriter::finish() {
  // After a finish the handle is null, so a second call does nothing.
  if (!gif_) return;
  if (have_pending_) flush_pending();
  int error = 0;
  const int closed = EGifCloseFile(as_gif(gif_), &error);
  // The handle is cleared whether or not closing succeeded, so the destructor never closes it
  // again.
  gif_ = nullptr;
  if (closed == GIF_ERROR) {
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
    throw RenderError(fmt::format("{}: closing: {}", path_.string(), GifErrorString(error)));
  }
  // giflib creates its file readable by the owner only; a picture is for
  // everyone who may read the folder.
  std::error_code ignored;
  // A failure to set permissions is ignored; the file is still put in place.
  std::filesystem::permissions(temporary_,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                               ignored);
  rename_into_place(temporary_, path_, target_);
}

}  // namespace panelhost::render
