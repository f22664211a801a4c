/*
 * Checks how directories and path arguments become an ordered list of pictures. Each test fills
 * the fixture's folder with files, links or FIFOs, then compares the returned paths with exact
 * rows, so order, repeats and spelling all count.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CliFolder.h"
#include "cli/PictureList.h"

namespace framara::cli {
namespace {

namespace fs = std::filesystem;
using PictureListTest = CliFolder;
using Rows = std::vector<std::string>;

// Names are compared without case, so C.JPEG precedes c.jpg because "jpe" sorts before "jpg".
// T.jpg and t.jpg tie without case and still need a fixed order, capital first, although t.jpg is
// created first. The pair needs a file system that tells case apart.
TEST_F(PictureListTest, DirectoryGivesMatchingFilesAndDirectoriesInCaseBlindNameOrder) {
  for (const char* name :
       {"t.jpg", "b.jpeg", "a.JPG", "C.JPEG", "c.jpg", "d.jpg.txt", "notes.txt", "T.jpg"}) {
    Put(PathOf(name), "x");
  }
  fs::create_directory(PathOf("e.jpg"));
  fs::create_symlink(PathOf("a.JPG"), PathOf("link.jpg"));
  // The link above resolves to a file and is listed; this one has no target and is left out, as is
  // the FIFO.
  fs::create_symlink(PathOf("gone.jpg"), PathOf("dangling.jpg"));
  ASSERT_EQ(mkfifo(PathOf("pipe.jpg").c_str(), 0600), 0);
  const std::string folder = folder_.string();
  const Rows expected = {folder + "/a.JPG", folder + "/b.jpeg", folder + "/C.JPEG",
                         folder + "/c.jpg", folder + "/e.jpg",  folder + "/link.jpg",
                         folder + "/T.jpg", folder + "/t.jpg"};
  EXPECT_EQ(PicturesOfDirectory(folder), expected);
  EXPECT_EQ(PicturesOfDirectory(folder + "/"), expected) << "no doubled slash";
  EXPECT_THROW(PicturesOfDirectory(PathOf("no such folder")), PathError);
}

TEST_F(PictureListTest, PathsContributeInArgumentOrder) {
  fs::create_directory(PathOf("trip"));
  Put(PathOf("trip/2.jpg"), "x");
  Put(PathOf("trip/1.jpg"), "x");
  Put(PathOf("single.jpg"), "x");
  Put(PathOf("named.png"), "x");
  fs::create_directory(PathOf("empty"));
  // An empty directory adds nothing without being an error, and a path given twice stays twice.
  EXPECT_EQ(CollectPictures({PathOf("single.jpg"), PathOf("trip"), PathOf("empty"),
                             PathOf("named.png"), PathOf("single.jpg")}),
            (Rows{PathOf("single.jpg"), PathOf("trip/1.jpg"), PathOf("trip/2.jpg"),
                  PathOf("named.png"), PathOf("single.jpg")}));
}

TEST_F(PictureListTest, PathsThatNameNothingUsableAreRefused) {
  ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0600), 0);
  for (const std::string& path : {PathOf("missing.jpg"), PathOf("pipe")}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(CollectPictures({path}), PathError);
  }
}

}  // namespace
}  // namespace framara::cli
