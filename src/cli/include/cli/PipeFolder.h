#pragma once

#include <ostream>
#include <string>

namespace framara::cli {

// The private folder of a run that reads its picture from standard input or writes it to
// standard output: made in $TMPDIR (or /tmp), never in an output folder, and removed with
// everything in it when the run ends. The picture read is framed from a file in it named
// "stdin.jpg", so that its output is named so too; a picture for standard output is written
// into a folder of its own in it. A signal that ends the process leaves the folder behind;
// the next pipe folder made in the same place removes it once its process is gone.
class PipeFolder {
 public:
  // Made at once, unless `make` is false (a dry run): then only its name is fixed, and
  // nothing is made.
  explicit PipeFolder(bool make);
  PipeFolder(const PipeFolder&) = delete;
  PipeFolder& operator=(const PipeFolder&) = delete;
  ~PipeFolder();

  std::string InputPath() const { return path_ + "/stdin.jpg"; }
  std::string OutputFolder() const { return path_ + "/output"; }

  // Copies all of standard input into InputPath(). Raises a UserError naming the file and
  // the system's reason when it cannot be read or written.
  void CopyStandardInput() const;

 private:
  std::string path_;
  bool made_ = false;
};

// Writes the whole file at `path` to `out`; raises a UserError when it cannot be read.
void CopyFileTo(const std::string& path, std::ostream& out);

}  // namespace framara::cli
