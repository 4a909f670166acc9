// Files out: PNG stills and the animated GIF read back as written, and
// nothing left behind under the final name when writing fails.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>

#include <sys/stat.h>

#include "host/render/hotspots.h"
#include "host/render/output.h"

namespace panelhost::render {
namespace {

// Fixture for the output tests: SetUp gives each test an empty folder of its own under the system
// temporary directory, and TearDown deletes it. Every file a test writes goes under that folder.
class OutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The run's random seed and the test's name both go into the folder name, so two tests never
    // share a folder. Removing the folder before creating it clears anything left there by an
    // earlier run under the same name.
    folder = std::filesystem::temp_directory_path() /
             ("panelhost_output_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Returns the names of the folder's direct entries only; subfolders are not entered. The names
  // are sorted so a test can compare them with an expected vector whatever order the file system
  // lists them in.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Builds an image of one opaque colour. The alpha byte is ORed in, so rgb 0x123456 is filled as
  // 0xFF123456. The default 6x4 size matches the GifWriter size the tests use, so frames can be
  // added without a size error.
  static Image frame(std::uint32_t rgb, std::int32_t width = 6, std::int32_t height = 4) {
    Image image(width, height, CAIRO_FORMAT_RGB24);
    fill(image, 0xFF000000u | rgb);
    return image;
  }

  // The per-test folder; it is set in SetUp and is the root of every path the tests write or list.
  std::filesystem::path folder;
};

// Deleter for the unique_ptr below, so DGifCloseFile runs on every way out of a test, including a
// failed ASSERT. The error code it reports is ignored.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// Opens a GIF and slurps all of its frames and extensions into memory. It returns null if either
// the open or the slurp fails; in the second case, returning null destroys the local unique_ptr,
// which still closes the file.
std::unique_ptr<GifFileType, GifCloser> read_gif(const std::filesystem::path& path) {
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(path.c_str(), &error));
  if (!gif || DGifSlurp(gif.get()) == GIF_ERROR) return nullptr;
  return gif;
}

// Reads the palette index at (x, y) and returns its colour packed as 0xRRGGBB. Coordinates are
// relative to the frame's own rectangle, not the screen. Only the frame's local colour map is
// used, so any frame passed in must carry one.
std::uint32_t gif_pixel(const SavedImage& image, std::int32_t x, std::int32_t y) {
  const ColorMapObject* map = image.ImageDesc.ColorMap;
  const GifByteType index = image.RasterBits[y * image.ImageDesc.Width + x];
  const GifColorType colour = map->Colors[index];
  return static_cast<std::uint32_t>(colour.Red) << 16 | static_cast<std::uint32_t>(colour.Green) << 8 | colour.Blue;
}

// Decodes the graphics control block saved for frame `frame` and returns its delay, which is in
// hundredths of a second. The const_cast is needed only because the library call takes a non-const
// pointer.
std::uint32_t delay_of(const GifFileType& gif, int frame) {
  GraphicsControlBlock control{};
  DGifSavedExtensionToGCB(const_cast<GifFileType*>(&gif), frame, &control);
  return static_cast<std::uint32_t>(control.DelayTime);
}

// The subfolder "a" does not exist before the write, so this also checks that write_png creates
// missing folders.
TEST_F(OutputTest, PngIsWrittenWholeUnderItsName) {
  const Image image = frame(0x123456);
  write_png(folder / "a" / "still.png", image);
  // The entry found in "a" is the final name, not a temporary.
  EXPECT_EQ(std::filesystem::directory_iterator(folder / "a")->path().filename(), "still.png");
  // Reads the PNG back through cairo and checks the width and the colour of pixel (0, 0).
  cairo_surface_t* read = cairo_image_surface_create_from_png((folder / "a" / "still.png").c_str());
  ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(read), 6);
  std::uint32_t pixel;
  // The first four bytes of the data are pixel (0, 0) as a native-endian 32-bit value, in cairo's
  // layout. The mask drops the top byte, leaving 0xRRGGBB.
  std::memcpy(&pixel, cairo_image_surface_get_data(read), sizeof pixel);
  EXPECT_EQ(pixel & 0xFFFFFF, 0x123456u);
  cairo_surface_destroy(read);
}

TEST_F(OutputTest, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
  // Putting a folder at the file's path makes any write to that name fail.
  std::filesystem::create_directories(folder / "taken.png");  // a folder where the file should go
  try {
    write_png(folder / "taken.png", frame(0));
    // Reaching this line means write_png returned without throwing.
    FAIL() << "no error";
  } catch (const RenderError& error) {
    // The error message must contain the path that failed.
    EXPECT_NE(std::string(error.what()).find("taken.png"), std::string::npos) << error.what();
  }
  // The folder holds only the folder made above, so whatever temporary the writer used has been
  // removed.
  EXPECT_EQ(files(), std::vector<std::string>{"taken.png"});  // no temporary left behind
}

// Reads a file's whole contents in binary mode, so the bytes come back exactly as written.
std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // Calling str() on an rvalue stream (C++20) moves the buffer out instead of copying it.
  return std::move(bytes).str();
}

// What is at the output path stays what it was unless it is a regular file
// (or a link to one, which is written through and stays a link).
TEST_F(OutputTest, OnlyRegularFilesAreReplacedAndLinksAreFollowed) {
  // One case for what sits at the output path before the write. `make` creates it; `problem` is
  // the expected message fragment; `kind_after` is the type symlink_status must report afterwards.
  struct Target {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* problem;  // nullptr: written
    std::filesystem::file_type kind_after;
  };
  // The regular file the "link to a file" case points at. It is removed before every case, so no
  // case sees a file made by another.
  const std::filesystem::path file = folder / "file.txt";
  // Cases run in order. Each one rebuilds its own path, so the order does not carry state from
  // case to case.
  const Target targets[] = {
      {"new", [](const auto&) {}, nullptr, std::filesystem::file_type::regular},
      {"regular", [](const auto& p) { std::ofstream(p) << "old"; }, nullptr, std::filesystem::file_type::regular},
      {"folder", [](const auto& p) { std::filesystem::create_directory(p); }, "is a folder; give a file name",
       std::filesystem::file_type::directory},
      {"fifo", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is a FIFO;",
       std::filesystem::file_type::fifo},
      {"link to a device", [](const auto& p) { std::filesystem::create_symlink("/dev/null", p); },
       "is a character device;", std::filesystem::file_type::symlink},
      {"link to nothing", [](const auto& p) { std::filesystem::create_symlink("nowhere", p); },
       "is a symbolic link that leads to no file", std::filesystem::file_type::symlink},
      {"link to a file",
       [&](const auto& p) {
         // The link stores only the relative name "file.txt", which resolves inside the link's own
         // folder, so out.png leads to folder/file.txt.
         std::ofstream(file) << "old";
         std::filesystem::create_symlink(file.filename(), p);
       },
       nullptr, std::filesystem::file_type::symlink},
  };
  // SCOPED_TRACE puts the case name on every failure reported inside this loop.
  for (const Target& target : targets) {
    SCOPED_TRACE(target.name);
    const std::filesystem::path path = folder / "out.png";
    // remove_all also clears a folder or a FIFO left by the previous case; `file` is cleared too
    // so only this case's target exists.
    std::filesystem::remove_all(path);
    std::filesystem::remove_all(file);
    // Creates this case's target at the output path.
    target.make(path);
    // Both writers are tried against the same target. When the case is refused, the target is
    // untouched, so the GIF pass meets the same object. When it succeeds, the GIF pass writes over
    // what the first pass left.
    for (const bool animation : {false, true}) {
      try {
        if (animation) {
          // A one-frame 6x4 animation; only finish() puts it under its final name.
          GifWriter gif(path, 6, 4);
          gif.add(frame(0x102030), 5);
          gif.finish();
        } else {
          write_file_atomically(path, "new");
        }
        // No exception was thrown, so the case must expect no problem.
        EXPECT_EQ(target.problem, nullptr) << "no error";
      } catch (const RenderError& error) {
        // An exception in a case that expects success stops the test here, printing the message.
        ASSERT_NE(target.problem, nullptr) << error.what();
        // The message is expected to read "<path>: <problem>", so the fragment must follow the
        // full path and a colon.
        EXPECT_NE(std::string(error.what()).find(path.string() + ": " + target.problem), std::string::npos)
            << error.what();
      }
      // symlink_status does not follow links: a link written through must still be a link, and a
      // folder or FIFO must keep its type.
      EXPECT_EQ(std::filesystem::symlink_status(path).type(), target.kind_after);
      if (!target.problem) {
        // contents() follows links, so the link case reads its target. "GIF" is the start of the
        // GIF signature; "new" is the text written by write_file_atomically.
        EXPECT_EQ(contents(path).substr(0, 3), animation ? "GIF" : "new");
      }
    }
    // Temporaries are recognised by the ".part" suffix; none may survive either pass, whether it
    // succeeded or failed.
    for (const auto& name : files()) EXPECT_FALSE(name.ends_with(".part")) << name;  // no temporary left behind
  }
}

// StagedFiles writes each added file as a ".part" temporary. If it is destroyed without a commit,
// the temporaries are removed; commit puts all of them under their final names.
TEST_F(OutputTest, StagedFilesAppearTogetherOnCommitOrNotAtAll) {
  {
    // Kept in its own scope so the destructor runs before the check below.
    StagedFiles dropped;
    dropped.add(folder / "a.png", "a");
    dropped.add(folder / "b.png", "b");
    // Both files exist only as temporaries before any commit.
    EXPECT_EQ(files().size(), 2u);
    for (const auto& name : files()) EXPECT_TRUE(name.ends_with(".part")) << name;
  }
  // The destructor ran without a commit, and nothing is left.
  EXPECT_TRUE(files().empty());
  StagedFiles kept;
  kept.add(folder / "a.png", "a");
  kept.add(folder / "b.png", "b");
  // After commit, both final names are present and no ".part" file remains.
  kept.commit();
  EXPECT_EQ(files(), (std::vector<std::string>{"a.png", "b.png"}));
  EXPECT_EQ(contents(folder / "b.png"), "b");
}

TEST_F(OutputTest, GifStoresChangedRectanglesAndLengthensUnchangedFrames) {
  {
    // The writer is scoped so it is destroyed before the file is read back.
    GifWriter gif(folder / "run.gif", 6, 4);
    gif.add(frame(0x102030), 5);
    // This frame equals the one before, so it is not stored: its 6 hundredths are added to the
    // first frame, giving 5 + 6 = 11.
    gif.add(frame(0x102030), 6);  // the same: the first shows 11 hundredths
    // Same background with a red 2x2 square at (2, 1): the only change from the previous frame.
    Image changed = frame(0x102030);
    {
      // The drawing context has its own scope, so it is released before the image is added.
      const ContextPtr context = changed.context();
      cairo_set_source_rgb(context.get(), 1, 0, 0);
      cairo_rectangle(context.get(), 2, 1, 2, 2);
      cairo_fill(context.get());
    }
    gif.add(changed, 7);
    // Before finish, the folder holds one file under a different name: the animation is written to
    // a temporary first.
    EXPECT_TRUE(files().size() == 1 && files()[0] != "run.gif");  // only a temporary so far
    gif.finish();
    // Three adds produce two stored frames, because the repeated frame was merged.
    EXPECT_EQ(gif.frames_written(), 2u);
  }
  EXPECT_EQ(files(), std::vector<std::string>{"run.gif"});
  // Read back from disk after the writer is gone.
  const auto gif = read_gif(folder / "run.gif");
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->SWidth, 6);
  EXPECT_EQ(gif->SHeight, 4);
  ASSERT_EQ(gif->ImageCount, 2);
  // The bottom-right pixel of the first frame, which covers the whole 6x4 screen.
  EXPECT_EQ(gif_pixel(gif->SavedImages[0], 5, 3), 0x102030u);
  EXPECT_EQ(delay_of(*gif, 0), 11u);
  // The second frame stores only the changed rectangle: left 2, top 1, 2 wide and 2 high, the same
  // as the cairo_rectangle drawn above.
  const GifImageDesc& second = gif->SavedImages[1].ImageDesc;
  EXPECT_EQ(second.Left, 2);
  EXPECT_EQ(second.Top, 1);
  EXPECT_EQ(second.Width, 2);
  EXPECT_EQ(second.Height, 2);
  // The frame's (0, 0) is the screen's (2, 1), inside the red square.
  EXPECT_EQ(gif_pixel(gif->SavedImages[1], 0, 0), 0xFF0000u);
  // Nothing merged into the last frame, so it keeps its own delay of 7.
  EXPECT_EQ(delay_of(*gif, 1), 7u);
}

// A 32x32 gradient: red rises by 8 per column and green by 8 per row. That gives 1024 distinct
// colours, more than a GIF palette of 256 holds.
TEST_F(OutputTest, GifWithMoreThan256ColoursIsReducedNotRefused) {
  Image many(32, 32, CAIRO_FORMAT_RGB24);
  many.flush();
  for (std::int32_t y = 0; y < 32; ++y) {
    for (std::int32_t x = 0; x < 32; ++x) {
      // The colour at (x, y): for (31, 31) red is 248, green is 248 and blue is 0.
      const std::uint32_t pixel = 0xFF000000u | static_cast<std::uint32_t>(x * 8) << 16 | static_cast<std::uint32_t>(y * 8) << 8;
      // Rows are addressed through stride(), which may be larger than width × 4; each pixel takes
      // 4 bytes.
      std::memcpy(many.data() + y * many.stride() + x * 4, &pixel, 4);
    }
  }
  many.mark_dirty();
  GifWriter writer(folder / "many.gif", 32, 32);
  writer.add(many, 10);
  writer.finish();
  const auto gif = read_gif(folder / "many.gif");
  ASSERT_TRUE(gif);
  // The far corner should stay within 16 levels of (248, 248) after the colour reduction.
  const std::uint32_t corner = gif_pixel(gif->SavedImages[0], 31, 31);
  EXPECT_NEAR(static_cast<int>(corner >> 16), 248, 16);
  EXPECT_NEAR(static_cast<int>((corner >> 8) & 0xFF), 248, 16);
}

TEST_F(OutputTest, AnUnfinishedGifLeavesNothing) {
  {
    // The writer is destroyed at the end of this scope without finish() being called.
    GifWriter gif(folder / "cut.gif", 6, 4);
    gif.add(frame(0), 5);
    // A 7-wide frame for a 6-wide animation is refused with a RenderError.
    EXPECT_THROW(gif.add(frame(0, 7, 4), 5), RenderError);  // the wrong size
  }
  // Neither the GIF nor its temporary remains once an unfinished writer is destroyed.
  EXPECT_TRUE(files().empty());
}

// Two nested parents and three children give five hotspots, in table order: outer parent, first
// child, inner parent, its child, and the child after the inner END_PARENT.
TEST(Hotspots, BoxesSitInTheirEnclosingParent) {
  const MOUSERECT rows[] = {
      {MOUSE_RECT_PARENT, 0, 0, 0, 0, CURSOR_NONE, 0xAB2D},
      {MOUSE_RECT_CHILD, 56, 8, 16, 32, 5, 0, MOUSE_LEFTSINGLE},
      {MOUSE_RECT_PARENT, 20, 0, 24, 210, CURSOR_NONE, 0xA50A},
      {MOUSE_RECT_CHILD, 0, 0, 24, 210, 5, 0, MOUSE_LEFTSINGLE | MOUSE_LEFTDRAG},
      {MOUSE_RECT_END_PARENT, 0, 0, 0, 0, CURSOR_NONE},
      {MOUSE_RECT_CHILD, 1, 2, 3, 4, 2, 0, MOUSE_LEFTSINGLE},
      {MOUSE_RECT_END_PARENT, 0, 0, 0, 0, CURSOR_NONE},
      {MOUSE_RECT_EOL, 0, 0, 0, 0, CURSOR_NONE},
  };
  // The gauge is 157 by 210; a parent whose rectangle is all zeros takes this size.
  const auto spots = hotspots(rows, {157, 210});
  ASSERT_EQ(spots.size(), 5u);
  EXPECT_EQ(spots[0].size.x, 157);  // a parent without a size spans the gauge
  // A parent's label shows its help id in lower-case hex.
  EXPECT_EQ(spots[0].label(), "help 0xab2d");
  EXPECT_EQ(spots[1].origin.x, 56);
  // A child's label shows its cursor number.
  EXPECT_EQ(spots[1].label(), "cursor 5");
  EXPECT_EQ(spots[3].origin.x, 20);  // (0, 0) in the group at x 20
  EXPECT_EQ(spots[3].size.y, 210);
  EXPECT_EQ(spots[4].origin.x, 1);  // back in the outer parent
  // `row` is the index in the table: rows[5] is the child at (1, 2).
  EXPECT_EQ(spots[4].row, 5u);
}

// Every placed label lies within the picture and covers no other.
void expect_apart_and_inside(const LabelPlan& plan, double width, double height, const std::string& what) {
  // Only labels and markers occupy space in the picture; placements of kind none or left_out are
  // not checked.
  std::vector<LabelBox> boxes;
  for (const LabelPlacement& placement : plan.placements)
    if (placement.kind == LabelPlacement::Kind::label || placement.kind == LabelPlacement::Kind::marker)
      boxes.push_back(placement.box);
  // Each box must lie inside the picture, and each pair is compared once, because j starts after
  // i.
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_TRUE(boxes[i].within(width, height)) << what << ": label at " << boxes[i].x << ", " << boxes[i].y;
    for (std::size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(boxes[i].overlaps(boxes[j])) << what;
  }
}

// Runs the real hotspot table, drawing and placement together, then applies the general checks to
// what was drawn.
TEST(Hotspots, LabelsStayInThePictureAndNeverCoverEachOther) {
  // Cases at 1x: a label that fits; one in a box too small for it, put
  // beside it; one in a tall narrow box; a parent sharing its child's box;
  // and the same gauge drawn at 4x, where every label fits inside.
  using Kind = LabelPlacement::Kind;
  // `kinds` lists the expected placement kind for each hotspot, in hotspot order.
  const struct {
    const char* what;
    std::vector<MOUSERECT> rows;
    PIXSIZE gauge;
    double scale;
    std::vector<Kind> kinds;  // one per hotspot
  } cases[] = {
      {"a wide box", {{MOUSE_RECT_CHILD, 4, 4, 80, 30, 5, 0, MOUSE_LEFTSINGLE}}, {100, 100}, 1.0, {Kind::label}},
      {"a box too small", {{MOUSE_RECT_CHILD, 4, 4, 19, 19, 5, 0, MOUSE_LEFTSINGLE}}, {100, 100}, 1.0, {Kind::label}},
      {"a tall narrow box", {{MOUSE_RECT_CHILD, 4, 4, 20, 90, 5, 0, MOUSE_LEFTSINGLE}}, {100, 100}, 1.0, {Kind::label}},
      {"a box as large as the picture", {{MOUSE_RECT_CHILD, 0, 0, 12, 12, 5, 0, MOUSE_LEFTSINGLE}}, {12, 12}, 1.0,
       {Kind::marker}},
      {"a parent under its child",
       {{MOUSE_RECT_PARENT, 0, 0, 60, 16, CURSOR_NONE, 0xAB2D}, {MOUSE_RECT_CHILD, 0, 0, 60, 16, 5, 0, MOUSE_LEFTSINGLE},
        {MOUSE_RECT_END_PARENT, 0, 0, 0, 0, CURSOR_NONE}},
       {100, 100}, 1.0, {Kind::label, Kind::label}},
      {"a parent under its child, at 4x",
       {{MOUSE_RECT_PARENT, 0, 0, 60, 16, CURSOR_NONE, 0xAB2D}, {MOUSE_RECT_CHILD, 0, 0, 60, 16, 5, 0, MOUSE_LEFTSINGLE},
        {MOUSE_RECT_END_PARENT, 0, 0, 0, 0, CURSOR_NONE}},
       {100, 100}, 4.0, {Kind::label, Kind::label}},
  };
  for (const auto& c : cases) {
    std::vector<MOUSERECT> rows = c.rows;
    // The EOL row ends the table; each case lists only its own rows.
    rows.push_back({MOUSE_RECT_EOL, 0, 0, 0, 0, CURSOR_NONE});
    const auto spots = hotspots(rows, c.gauge);
    // The picture is square, using the gauge's width for both sides; every case has a square
    // gauge.
    const auto side = static_cast<std::int32_t>(c.gauge.x * c.scale);
    Image image(side, side, CAIRO_FORMAT_RGB24);
    const ContextPtr context = image.context();
    // The context is scaled, so hotspots are drawn in gauge units. Placements are compared with
    // the picture's size in pixels, so boxes come back in picture pixels.
    cairo_scale(context.get(), c.scale, c.scale);
    const LabelPlan plan = draw_hotspots(context.get(), spots);
    // There is one placement per hotspot, including those that get no label.
    ASSERT_EQ(plan.placements.size(), c.kinds.size()) << c.what;
    for (std::size_t i = 0; i < c.kinds.size(); ++i) EXPECT_EQ(plan.placements[i].kind, c.kinds[i]) << c.what << " " << i;
    expect_apart_and_inside(plan, side, side, c.what);
    // At 4x the labels sit inside the boxes they name.
    if (c.scale == 4.0)
      for (std::size_t i = 0; i < spots.size(); ++i)
        if (plan.placements[i].kind == Kind::label) {
          // At 4x a label must lie horizontally within its own hotspot scaled by 4; for example,
          // the 60-wide parent spans x 0 to 240.
          EXPECT_TRUE(plan.placements[i].box.x >= spots[i].origin.x * 4 &&
                      plan.placements[i].box.x + plan.placements[i].box.width <= (spots[i].origin.x + spots[i].size.x) * 4)
              << c.what;
        }
  }
}

// The placement rule on its own, with type 6 pixels a letter and 10 high:
// inside the top left corner, the other corners, outside the box, a
// shorter text with its legend number, a numbered marker, left out.
TEST(Hotspots, LabelPlacementsFollowOneRule) {
  // A fixed measure keeps the expected positions exact. A text is 6 pixels per character wide and
  // 10 high, and its fourth field, 8, is the baseline offset checked below.
  const LabelMeasure measure = [](const std::string& text) {
    return LabelSize{6.0 * static_cast<double>(text.size()), 10.0, 0.0, 8.0};
  };
  using Kind = LabelPlacement::Kind;
  // The expected kind, text and top-left corner of one placement.
  struct Expected {
    Kind kind;
    std::string text;
    double x, y;
  };
  // Worked positions, with boxes given as x, y, width, height. A label fits inside with a 1.5
  // inset, so the first case gives (11.5, 11.5). "help" is 24 wide, so the top-right corner is 10
  // + 100 − 1.5 − 24 = 84.5. "ab" (12 wide) does not fit a 10-wide box, so it goes below at 10 +
  // 10 + 1 = 21, or above at 85 − 1 − 10 = 74 when below would pass the bottom at 100.
  const struct {
    const char* what;
    double width, height;
    std::vector<LabelRequest> requests;
    std::vector<Expected> expected;
    std::vector<std::string> legend;
    std::size_t left_out;
  } cases[] = {
      {"inside, top left", 200, 100, {{{10, 10, 100, 40}, false, {"abcd"}, ""}}, {{Kind::label, "abcd", 11.5, 11.5}}, {}, 0},
      {"a parent sharing its child's box takes the next corner", 200, 100,
       {{{10, 10, 100, 40}, true, {"help"}, ""}, {{10, 10, 100, 40}, false, {"abcd"}, ""}},
       {{Kind::label, "help", 84.5, 11.5}, {Kind::label, "abcd", 11.5, 11.5}}, {}, 0},
      {"too small inside: below", 200, 100, {{{10, 10, 10, 10}, false, {"ab"}, ""}}, {{Kind::label, "ab", 10, 21}}, {}, 0},
      {"at the picture's bottom: above", 200, 100, {{{10, 85, 10, 10}, false, {"ab"}, ""}},
       {{Kind::label, "ab", 10, 74}}, {}, 0},
      {"neighbours: below is taken, so the second goes above its box", 200, 100,
       {{{10, 30, 10, 10}, false, {"abcdef"}, ""}, {{22, 30, 10, 10}, false, {"abcdef"}, ""}},
       {{Kind::label, "abcdef", 10, 41}, {Kind::label, "abcdef", 22, 19}}, {}, 0},
      {"a long text gives way to the short one, which names the legend", 200, 200,
       {{{0, 0, 20, 20}, false, {"a meaning far too long to sit here", "c5"}, "G, row 1: the whole text"}},
       {{Kind::label, "c5 [1]", 0, 21}}, {"1: G, row 1: the whole text"}, 0},
      {"no room for any text: a marker", 30, 30, {{{0, 0, 30, 30}, false, {"abcdefghij"}, "G, row 2: it"}},
       {{Kind::marker, "1", 1.5, 1.5}}, {"1: G, row 2: it"}, 0},
      {"no room even for a marker", 4, 4, {{{0, 0, 4, 4}, false, {"ab"}, ""}}, {{Kind::left_out, "", 0, 0}}, {}, 1},
      {"no text, no label", 100, 100, {{{0, 0, 40, 40}, false, {}, ""}}, {{Kind::none, "", 0, 0}}, {}, 0},
  };
  for (const auto& c : cases) {
    // Placement alone, with no drawing: requests in, one placement per request out, plus a legend
    // and a count of requests left out.
    const LabelPlan plan = place_labels(c.requests, c.width, c.height, measure);
    ASSERT_EQ(plan.placements.size(), c.expected.size()) << c.what;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      // Worked numbers for the rest: the first "abcdef" (36 wide) below its box spans x 10 to 46,
      // over the second box's spot below, so the second goes above at 30 − 1 − 10 = 19. The
      // 34-character text needs 204 pixels, so "c5 [1]" stands in for it and its full text goes to
      // the legend.
      const LabelPlacement& got = plan.placements[i];
      const Expected& want = c.expected[i];
      EXPECT_EQ(got.kind, want.kind) << c.what << " " << i;
      EXPECT_EQ(got.text, want.text) << c.what << " " << i;
      EXPECT_EQ(got.box.x, want.x) << c.what << " " << i;
      EXPECT_EQ(got.box.y, want.y) << c.what << " " << i;
      if (got.kind == Kind::label) {
        // The baseline is the box top plus the measure's 8, for labels only; markers and other
        // kinds are not checked.
        EXPECT_EQ(got.baseline, got.box.y + 8.0) << c.what;
      }
    }
    EXPECT_EQ(plan.legend, c.legend) << c.what;
    EXPECT_EQ(plan.left_out, c.left_out) << c.what;
    // Every case must also keep its placements inside the picture and apart.
    expect_apart_and_inside(plan, c.width, c.height, c.what);
  }
}

TEST(Hotspots, OutlinesAreDrawnOnTheBoxEdges) {
  Image image(40, 40, CAIRO_FORMAT_RGB24);
  // Opaque black, so any pixel the drawing leaves alone reads as 0 once the alpha byte is masked
  // off.
  fill(image, 0xFF000000u);
  const MOUSERECT rows[] = {
      {MOUSE_RECT_PARENT, 0, 0, 0, 0, CURSOR_NONE, 0},
      {MOUSE_RECT_CHILD, 4, 4, 24, 24, 5, 0, MOUSE_LEFTSINGLE},
      {MOUSE_RECT_END_PARENT, 0, 0, 0, 0, CURSOR_NONE},
      {MOUSE_RECT_EOL, 0, 0, 0, 0, CURSOR_NONE},
  };
  // The parent has no size, so it spans the whole 40x40 gauge; the child covers x 4 to 27.
  const auto spots = hotspots(rows, {40, 40});
  const ContextPtr context = image.context();
  draw_hotspots(context.get(), spots);
  // The drawing is flushed before the pixels are read.
  image.flush();
  // The child's outline runs a pixel inside its right edge, in cyan.
  const std::uint32_t edge = image.pixel(26, 18);
  // Cyan means green and blue high and red low; these three checks test the colour loosely,
  // channel by channel.
  EXPECT_GT((edge >> 8) & 0xFF, 0xC0u) << std::hex << edge;
  EXPECT_GT(edge & 0xFF, 0xC0u) << std::hex << edge;
  EXPECT_LT((edge >> 16) & 0xFF, 0x80u) << std::hex << edge;
  EXPECT_EQ(image.pixel(16, 20) & 0xFFFFFF, 0u);  // inside, between the labels: untouched
  EXPECT_EQ(image.pixel(30, 18) & 0xFFFFFF, 0u);  // outside the child
}

}  // namespace
}  // namespace panelhost::render
