// The committed art is exactly what the generator draws: run it into a
// scratch directory and compare every file byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "tests/art/art_support.h"

namespace art_checks {
namespace {

// The generator draws everything again into a scratch directory, and the test checks that the
// manifest and each file it lists match the committed resources/ byte for byte.
TEST(Regeneration, GeneratorRedrawsTheCommittedFilesByteForByte) {
  namespace fs = std::filesystem;
  // The process id in the name keeps two runs going at once from sharing one scratch directory.
  const fs::path scratch = fs::temp_directory_path() / ("artgen_check_" + std::to_string(::getpid()));
  // Clearing first means leftovers from an earlier run can't stand in for files the generator
  // failed to write.
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  // The paths are quoted so spaces survive the shell, and the generator's stdout is thrown away.
  const std::string command = std::string("\"") + ARTGEN_EXE + "\" --out \"" + scratch.string() +
                              "\" --contact-sheet \"" + (scratch / "sheet.png").string() + "\" > /dev/null";
  // The test stops here on a non-zero exit and prints the command. The scratch directory is then
  // left behind, because the remove_all at the end is never reached.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  EXPECT_EQ(read_bytes((scratch / "bitmaps.csv").string()), read_bytes(resources_dir() + "/bitmaps.csv"))
      << "the manifest differs: run the generator (target `art`) and commit resources/";
  int differing = 0;
  // The loop walks the committed manifest's rows, so a file that only the generator writes is
  // caught by the manifest comparison above and not here.
  for (const ManifestRow& row : read_manifest(resources_dir() + "/bitmaps.csv")) {
    const bool same = read_bytes((scratch / row.file).string()) == read_bytes(resources_dir() + "/" + row.file);
    EXPECT_TRUE(same) << row.file << " differs from what the generator draws";
    differing += same ? 0 : 1;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(fs::exists(scratch / "sheet.png"));
  fs::remove_all(scratch);
}

}  // namespace
}  // namespace art_checks
