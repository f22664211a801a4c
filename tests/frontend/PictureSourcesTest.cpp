/*
 * Pins down how picture paths are chosen, ordered and combined before a run. The first tests take
 * the rules one at a time on plain strings: which names count as pictures and which of two names
 * comes first. The later ones build real files, links and folders in a temporary directory,
 * because the results depend on what the file system holds there.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "frontend/PictureSources.h"
#include "support/TempDir.h"

namespace framara {
namespace {

namespace fs = std::filesystem;

// Writes one byte that is no picture data, so files made this way can be listed only by their
// names. The temporary stream closes at the end of the statement, so the file is complete when the
// next line runs.
void Touch(const fs::path& path) {
  std::ofstream(path) << "x";
}

TEST(PictureSourcesTest, PicturePatternMatchesAnyCaseAndAnyRunBetween) {
  struct Case {
    const char* name;
    bool matches;
  };
  // The rows allow any run of characters between ".jp" and a final "g": "i.jp.old.png" matches,
  // while "j.pjpg" has no ".jp" and "g.jpgx" ends in another letter. Names ending in ".jpe" or
  // ".jfif" match as well.
  const Case cases[] = {
      {"a.jpg", true},        {"B.JPEG", true},     {"c.JpG", true},
      {".jpg", true},         {"x.jpeg.jpg", true}, {"y.jp.g", true},
      {"d.jpg.txt", false},   {"e.png", false},     {"jpg", false},
      {"f.jp", false},        {"g.jpgx", false},    {"h.tar.jpg", true},
      {"i.jp.old.png", true}, {"j.pjpg", false},    {"\xEC\x82\xAC\xEC\xA7\x84.jpg", true},
      {"k.jpe", true},        {"l.JFIF", true},     {"m.jpe.txt", false},
      {"n.jfi", false},       {"o.xjfif", false},   {"p.x.jfif", true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MatchesPicturePattern(row.name), row.matches);
  }
}

TEST(PictureSourcesTest, DirectoryOrderUpperCasesAsciiAndBreaksTiesByBytes) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;
  };
  // Underscore is 0x5F, between "A" (0x41) and "a" (0x61), so the second row holds only when
  // letters are upper-cased. The last row needs bytes compared as unsigned: as a signed char, 0xEC
  // would be negative and sort before "z".
  const Case cases[] = {
      {"letters before their case", "a.jpg", "B.jpg"},
      {"upper-cased a sorts before underscore", "a.jpg", "_.jpg"},
      {"tie broken by byte order", "A.jpg", "a.jpg"},
      {"prefix first", "ab.jpg", "abc.jpg"},
      {"multi-byte names after ASCII", "z.jpg", "\xEC\x82\xAC.jpg"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(ComesBeforeInDirectoryOrder(row.first, row.second));
    EXPECT_FALSE(ComesBeforeInDirectoryOrder(row.second, row.first));
  }
  // A name must not come before itself; std::sort requires such a strict order.
  EXPECT_FALSE(ComesBeforeInDirectoryOrder("same.jpg", "same.jpg"));
}

TEST(PictureSourcesTest, EntriesTakeFilesFoldersAndLinksButNoSpecialFiles) {
  testing::TempDir folder;
  fs::path root = folder.Path();
  for (const char* name : {"b.jpeg", "a.JPG", "c.JPEG", "d.jpg.txt", ".hidden.jpg"}) {
    Touch(root / name);
  }
  fs::create_directory(root / "e.jpg");
  fs::create_symlink(root / "a.JPG", root / "link.jpg");
  // The target does not exist, so this link has a matching name but leads to no file and must be
  // left out.
  fs::create_symlink(root / "missing", root / "dangling.jpg");
  ASSERT_EQ(mkfifo((root / "pipe.jpg").c_str(), 0600), 0);
  int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string socketPath = (root / "sock.jpg").string();
  // The socket path has to fit the fixed array with a byte to spare: copy adds no terminator, and
  // the zeroed structure supplies it.
  ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  // Closing the descriptor leaves the socket's entry in the folder, so the listing still meets it.
  close(socketFd);

  // The dot (0x2E) sorts before letters, which puts the hidden file first. The folder "e.jpg" is
  // listed because a directory with a matching name counts too.
  std::vector<std::string> expected = {".hidden.jpg", "a.JPG", "b.jpeg",
                                       "c.JPEG",      "e.jpg", "link.jpg"};
  EXPECT_EQ(PictureEntries(root.string()), expected);
  EXPECT_TRUE(PictureEntries((root / "no such folder").string()).empty());
}

TEST(PictureSourcesTest, OutputDirectoryIsDerivedFromTheSource) {
  testing::TempDir folder;
  std::string photos = folder.Path() + "/photos";
  fs::create_directories(photos + "/trip");
  Touch(photos + "/trip/img_0012.jpg");
  struct Case {
    const char* name;
    std::string source;
    std::string output;
  };
  // An existing directory gets "output" inside it; any other path gets it beside itself. The
  // removed directory therefore gives the same result as a file of that name would.
  const Case cases[] = {
      {"a directory", photos, photos + "/output"},
      {"a directory with its slash", photos + "/", photos + "/output"},
      {"the root", "/", "/output"},
      {"a file", photos + "/trip/img_0012.jpg", photos + "/trip/output"},
      {"a directory removed since", photos + "/gone", photos + "/output"},
      {"no folder at all", "name", "output"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DeriveOutputDirectory(row.source), row.output);
  }
}

TEST(PictureSourcesTest, PathsJoinWithOneSlash) {
  EXPECT_EQ(JoinPath("/photos", "a.jpg"), "/photos/a.jpg");
  EXPECT_EQ(JoinPath("/", "pic.jpg"), "/pic.jpg");
  // Strips both slashes, yet the root keeps its only one, since an empty string would no longer
  // name it.
  EXPECT_EQ(WithoutTrailingSlash("/photos//"), "/photos");
  EXPECT_EQ(WithoutTrailingSlash("/"), "/");
}

TEST(PictureSourcesTest, DropTakesPictureFilesAndFolderPicturesInDropOrder) {
  testing::TempDir folder;
  std::string root = folder.Path();
  fs::create_directory(root + "/album");
  // Created in reverse, so the expected order can't come from the order of creation.
  Touch(root + "/album/2.jpg");
  Touch(root + "/album/1.jpg");
  Touch(root + "/single.jpeg");
  Touch(root + "/notes.txt");
  fs::create_directory(root + "/empty");

  DroppedPictures dropped = PicturesFromDrop(
      {root + "/single.jpeg", root + "/album/", root + "/notes.txt", root + "/empty"});
  std::vector<std::string> rows = {root + "/single.jpeg", root + "/album/1.jpg",
                                   root + "/album/2.jpg"};
  EXPECT_EQ(dropped.Rows, rows);
  // The text file and the empty folder come later in the drop but give no pictures, so the album
  // stays the last source, without the slash it was dropped with.
  EXPECT_EQ(dropped.LastSource, root + "/album");
  EXPECT_TRUE(PicturesFromDrop({root + "/notes.txt"}).LastSource.empty());
}

// A file the list holds already is left out however its path reaches it, and counted; a
// path that names no file is compared as a path.
TEST(PictureSourcesTest, AFileTheListHoldsIsNotListedAgain) {
  testing::TempDir folder;
  const std::string root = folder.Path();
  fs::create_directory(root + "/album");
  Touch(root + "/album/a.jpg");
  Touch(root + "/album/b.jpg");
  fs::create_directory_symlink(root + "/album", root + "/link");
  fs::create_hard_link(root + "/album/b.jpg", root + "/b-again.jpg");
  // The second path names no file on purpose, so it can only be matched by its text; "/./gone.jpg"
  // still has to equal it.
  const std::vector<std::string> listed = {root + "/album/a.jpg", root + "/gone.jpg"};
  struct Case {
    const char* name;
    std::vector<std::string> paths;
    std::vector<std::string> rows;
    int alreadyListed;
  };
  const Case cases[] = {
      {"a new file", {root + "/album/b.jpg"}, {root + "/album/b.jpg"}, 0},
      {"the same path", {root + "/album/a.jpg"}, {}, 1},
      {"through a linked folder", {root + "/link/a.jpg"}, {}, 1},
      {"a path with a dot", {root + "/album/./a.jpg"}, {}, 1},
      {"twice in one pick, as a hard link the second time",
       {root + "/album/b.jpg", root + "/b-again.jpg"},
       {root + "/album/b.jpg"},
       1},
      {"a path that names no file, as listed", {root + "/./gone.jpg"}, {}, 1},
      {"another path that names no file", {root + "/gone-too.jpg"}, {root + "/gone-too.jpg"}, 0},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Rows accepted earlier in the same pick count as listed: the hard link to b.jpg is the same
    // file under another name, so it adds one to the count and no row.
    const NewRows added = RowsNotListed(listed, row.paths);
    EXPECT_EQ(added.Rows, row.rows);
    EXPECT_EQ(added.AlreadyListed, row.alreadyListed);
  }
}

}  // namespace
}  // namespace framara
