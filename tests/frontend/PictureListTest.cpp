/*
 * Checks how folders and path arguments become a list of pictures, using real files, links and
 * pipes in a temporary folder that each test gets anew. A folder is filtered by name and sorted,
 * while a path given by itself is taken as it stands or refused with an exception.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "frontend/PictureSources.h"
#include "support/TempDir.h"

namespace framara {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::string>;

class PictureListTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return folder_.Path(name); }
  void Touch(const std::string& name) const { std::ofstream(PathOf(name)) << "x"; }

  testing::TempDir folder_;
};

TEST_F(PictureListTest, DirectoryGivesMatchingFilesAndDirectoriesInCaseBlindNameOrder) {
  for (const char* name :
       {"t.jpg", "b.jpeg", "a.JPG", "C.JPEG", "c.jpg", "d.jpg.txt", "notes.txt", "T.jpg"}) {
    Touch(name);
  }
  fs::create_directory(PathOf("e.jpg"));
  fs::create_symlink(PathOf("a.JPG"), PathOf("link.jpg"));
  // A link counts by its target, so this one, which leads nowhere, is left out, as is the pipe
  // below despite its fitting name.
  fs::create_symlink(PathOf("gone.jpg"), PathOf("dangling.jpg"));
  ASSERT_EQ(mkfifo(PathOf("pipe.jpg").c_str(), 0600), 0);
  const std::string folder = folder_.Path();
  // Names compare as if upper-cased: "C.JPEG" precedes "c.jpg" because E comes before G. "T.jpg"
  // and "t.jpg" tie, and the smaller byte, T, goes first.
  const Rows expected = {folder + "/a.JPG", folder + "/b.jpeg", folder + "/C.JPEG",
                         folder + "/c.jpg", folder + "/e.jpg",  folder + "/link.jpg",
                         folder + "/T.jpg", folder + "/t.jpg"};
  EXPECT_EQ(PicturesOfDirectory(folder), expected);
  EXPECT_EQ(PicturesOfDirectory(folder + "/"), expected) << "no doubled slash";
  EXPECT_EQ(CollectPictures({folder}), expected);
  EXPECT_TRUE(PicturesOfDirectory(PathOf("no such folder")).empty());
}

TEST_F(PictureListTest, PathsContributeInArgumentOrder) {
  fs::create_directory(PathOf("trip"));
  Touch("trip/2.jpg");
  Touch("trip/1.jpg");
  Touch("single.jpg");
  Touch("named.png");
  fs::create_directory(PathOf("empty"));
  // Sorting stays within each folder. A file named directly needs no picture ending, a repeated
  // path stays repeated, and an empty folder adds nothing.
  EXPECT_EQ(CollectPictures({PathOf("single.jpg"), PathOf("trip"), PathOf("empty"),
                             PathOf("named.png"), PathOf("single.jpg")}),
            (Rows{PathOf("single.jpg"), PathOf("trip/1.jpg"), PathOf("trip/2.jpg"),
                  PathOf("named.png"), PathOf("single.jpg")}));
}

TEST_F(PictureListTest, PathsThatNameNothingUsableAreRefused) {
  // The pipe exists but is neither a file nor a folder, so existence alone is not enough.
  ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0600), 0);
  for (const std::string& path : {PathOf("missing.jpg"), PathOf("pipe")}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(CollectPictures({path}), PathError);
  }
}

}  // namespace
}  // namespace framara
