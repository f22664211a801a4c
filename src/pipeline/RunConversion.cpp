#include "pipeline/RunConversion.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "common/TemporaryFiles.h"
#include "common/UserError.h"
#include "imaging/PixelBuffer.h"
#include "pipeline/FilesOfRun.h"
#include "pipeline/FrameSource.h"
#include "pipeline/MemoryBudget.h"
#include "pipeline/OutputFiles.h"
#include "pipeline/WorkerPool.h"
#include "text/BmpReader.h"
#include "text/CaptionFont.h"

namespace framara {
namespace {

// What the run makes of its options at its start and keeps for every picture.
struct RunStart {
  RunMode Mode = RunMode::Run;
  AdvancedOptions Advanced;
  StartOptions Fixed;
  // The options of every picture, or why there are none: a fixed width that is not a number
  // fails each picture as it is taken, not the run.
  std::optional<ConversionOptions> Picture;
  std::optional<UserError> PictureError;
};

// The output directory with every missing parent (a new user's pictures folder, say). One that
// cannot be made is named with the system's reason. A dry run makes nothing: it refuses only
// a directory that a file in its place or in a parent's place would keep from being made.
void CreateOutputDirectory(const std::string& directory, RunMode mode) {
  if (directory.empty()) throw UserError(Message::UnableToCreateDirectory, std::string_view{});
  std::error_code error;
  if (std::filesystem::is_directory(directory, error)) return;
  std::filesystem::path existing = directory;
  if (mode == RunMode::DryRun) {
    while (!std::filesystem::exists(existing, error) && existing.has_relative_path()) {
      existing = existing.parent_path();
    }
    if (existing.empty() || !std::filesystem::exists(existing, error)) return;
  } else {
    std::filesystem::create_directories(directory, error);
  }
  std::error_code ignored;
  if (!std::filesystem::is_directory(existing, ignored)) {
    throw UserError(Message::CannotCreateDirectory, directory,
                    error ? error : std::make_error_code(std::errc::not_a_directory));
  }
}

// The page is a convenience beside the pictures: one that cannot be created or put in place
// is reported once, and the run writes its pictures without it.
std::unique_ptr<HtmlPage> OpenPage(const std::string& outputDirectory, RunReport& report) {
  try {
    return std::make_unique<HtmlPage>(outputDirectory);
  } catch (const UserError& error) {
    report.PageNotWritten(error.what());
    return nullptr;
  }
}

OutputPlace PlaceOf(const HtmlPage& page) {
  return {FileNamePart(page.Path()), page.Path()};
}

// A batch name is the prefix, a serial number and ".jpg" inside the output directory: a
// prefix that would make it a path ("/" in it, or "." or "..") is refused before anything is
// written.
void RequireNamePrefix(const AdvancedOptions& advanced) {
  if (!advanced.BatchFilenameConversion) return;
  const std::string& prefix = advanced.Prefix;
  if (prefix.find('/') != std::string::npos || prefix == "." || prefix == "..") {
    throw UserError(Message::PrefixNotAName, prefix);
  }
}

// The page's line format puts a slash between the address and the name, so one trailing
// slash of the address is dropped: the default "http://" gives "http://name".
std::string AddressPrefix(std::string address) {
  if (!address.empty() && address.back() == '/') address.pop_back();
  return address;
}

// A picture's notices kept until the run's thread hands them on, in row order.
class HeldNotices final : public MessageSink {
 public:
  void ShowMessage(const std::string& text, const std::string& caption) override {
    notices_.emplace_back(text, caption);
  }
  void DeliverTo(MessageSink& sink) const {
    for (const auto& [text, caption] : notices_) sink.ShowMessage(text, caption);
  }

 private:
  std::vector<std::pair<std::string, std::string>> notices_;
};

// What a worker made of one picture.
struct FramedFile {
  std::optional<AtomicFile> File;  // the encoded picture, on the disk, to be put in place
  std::exception_ptr Failure;      // why there is none
  std::string DecodeWarning;       // the decoder's warning about the source, or empty
  HeldNotices Notices;
};

// The work of one picture in run mode, done on a worker: the source framed and encoded into
// the temporary file of its output path. The canvas lives only in here. A failure is kept in
// the result, for the run's thread to report.
FramedFile FramePictureFile(const std::string& sourcePath, const std::string& outputPath,
                            const ConversionOptions& options, const TPixelBuffer* signature,
                            CaptionFont& font, MemoryBudget::Turn& memoryTurn) {
  FramedFile result;
  try {
    StreamedPicture streamed = FrameIntoFile(sourcePath, outputPath, options, signature, font,
                                             result.Notices, &memoryTurn);
    result.DecodeWarning = std::move(streamed.DecodeWarning);
    if (streamed.WriteFailure) std::rethrow_exception(streamed.WriteFailure);
    result.File.emplace(std::move(*streamed.File));
    result.File->Flush();
  } catch (...) {
    result.Failure = std::current_exception();
  }
  return result;
}

// Runs one step of a picture and turns any failure of it into that picture's error: a lack of
// memory, a file system error or any other, so the command line can report it and go on.
template <class Step>
void AsPictureError(Step&& step) {
  try {
    step();
  } catch (const std::bad_alloc&) {
    throw UserError(Message::OutOfMemory, std::string_view{});
  } catch (const UserError&) {
    throw;
  } catch (const std::exception& error) {
    throw UserError(Message::OtherError, error.what());
  }
}

template <class Step>
std::optional<UserError> PictureErrorOf(Step&& step) {
  try {
    AsPictureError(step);
    return std::nullopt;
  } catch (const UserError& error) {
    return error;
  }
}

// A row handed on, from the moment it is taken until the host has been told, in row order,
// what became of it.
struct PictureInHand {
  std::string SourcePath;
  OutputPlace Place;
  std::filesystem::path OutputEntry;
  std::optional<UserError> Error;  // the picture failed before it reached a worker
  bool Declined = false;
  std::future<FramedFile> Work;  // set when a worker frames it

  bool Writes(const std::filesystem::path& entry) const {
    return Work.valid() && OutputEntry == entry;
  }
};

// How many pictures a worker may have framed ahead of the one whose turn it is to be told.
constexpr std::size_t kDonePerWorker = 4;

class Run {
 public:
  Run(const RunSources& sources, const RunOptions& options, const RunHosts& hosts, RunMode mode,
      std::stop_token stop)
      : sources_(sources),
        options_(options),
        hosts_(hosts),
        report_(hosts.Report),
        stop_(std::move(stop)) {
    start_.Mode = mode;
  }

  RunEnd Execute() {
    const int count = static_cast<int>(sources_.Paths.size());
    if (count <= 0) {
      report_.ShowMessage(FormatMessage(Message::NothingToConvert),
                          FormatMessage(Message::NoticeCaption));
      return RunEnd::Completed;
    }
    Start(count);
    if (start_.Mode == RunMode::Preview) {
      PreviewTarget();
      return RunEnd::Completed;
    }
    if (start_.Mode == RunMode::DryRun) {
      PlanRows(count);
      return RunEnd::Completed;
    }
    RunEnd end = RunEnd::Completed;
    try {
      end = WriteRows(count);
    } catch (...) {
      ClosePageQuietly();
      throw;
    }
    if (end == RunEnd::Stopped) {
      ClosePageQuietly();
      return end;
    }
    ClosePage();
    report_.ProgressFinish();
    if (hosts_.Display) hosts_.Display->PlayCompletionSound();
    return end;
  }

 private:
  void Start(int count) {
    const ControlValues& controls = options_.Controls;
    start_.Advanced = options_.Advanced;
    RequireNamePrefix(start_.Advanced);
    CreateOutputDirectory(controls.OutputDirectory, start_.Mode);
    outputDirectory_ = controls.OutputDirectory;
    if (start_.Mode == RunMode::Run) TemporaryFiles::RemoveOrphans(controls.OutputDirectory);
    start_.Advanced.AutoSrcUrl = AddressPrefix(start_.Advanced.AutoSrcUrl);
    start_.Fixed = StartOptionsOf(controls);
    start_.PictureError = PictureErrorOf(
        [&] { start_.Picture = GatherOptions(controls, start_.Advanced, start_.Fixed); });
    if (start_.Mode == RunMode::Run && start_.Advanced.AutoCreateHtml) {
      page_ = OpenPage(controls.OutputDirectory, report_);
    }
    if (!start_.Fixed.SignatureFile.empty()) {
      signature_ = std::make_unique<TPixelBuffer>(ReadBmpFile(start_.Fixed.SignatureFile));
    }
    if (start_.Mode == RunMode::Run) report_.ProgressStart(count);
  }

  const ConversionOptions& OptionsOfPicture() const {
    if (start_.PictureError) throw *start_.PictureError;
    return *start_.Picture;
  }

  // The preview target framed and shown with the pixels the file would get, gray bands
  // included.
  void PreviewTarget() {
    const std::optional<std::string> path = sources_.PreviewTarget();
    if (!path || !hosts_.Display) return;
    AsPictureError([&] {
      const ConversionOptions& options = OptionsOfPicture();
      auto preview = std::make_unique<PreviewSource>(*path);
      TPixelBuffer canvas = preview->Frame(options, signature_.get(), font_, report_);
      hosts_.Display->ShowLivePreview(std::move(preview), std::move(canvas));
    });
  }

  // Without questions, a picture's error ends the run.
  bool ContinueAfterError(const std::string& sourcePath, const UserError& error) {
    return hosts_.Questions && hosts_.Questions->ContinueAfterError(sourcePath, error);
  }

  // Every row, framed on the workers, at most one picture per worker being framed at a time;
  // what the user sees happens here, on the run's thread, in row order. A stop is read before
  // each row is taken: the pictures in hand are finished and told first. When a picture's
  // error ends the run, the pictures after that one are dropped, as if never begun.
  RunEnd WriteRows(int count) {
    budget_.emplace(MemoryBudgetOf(start_.Advanced.MemoryMb));
    // No more workers than pictures: a short batch starts no threads it cannot use.
    WorkerPool pool(std::min(options_.Workers, count));
    ReportThreadsMissing(pool, std::min(options_.Workers, count));
    AddSources();
    std::deque<PictureInHand> inHand;
    // A stop wakes the pictures waiting for their share of memory: they are dropped, with
    // those after them, and the pictures that hold theirs are finished.
    const std::stop_callback stopWaitingForMemory(stop_, [this] { budget_->Stop(); });
    try {
      for (int row = 0; row < count; ++row) {
        AwaitFreeWorker(inHand, pool);
        if (stop_.stop_requested()) {
          FinishInHand(inHand);
          return RunEnd::Stopped;
        }
        HandOn(row, count, inHand, pool);
      }
      DeliverAll(inHand);
    } catch (const PictureNotBegun&) {
      // Only a stop leaves a picture unbegun, here after the last row was taken.
      AwaitWorkInHand(inHand);
      return RunEnd::Stopped;
    } catch (...) {
      // A picture still waiting for its share of memory is dropped, with those after it.
      budget_->Stop();
      if (!stoppedAtPicture_) FinishInHand(inHand);
      AwaitWorkInHand(inHand);
      throw;
    }
    return RunEnd::Completed;
  }

  static void AwaitWorkInHand(const std::deque<PictureInHand>& inHand) {
    for (const PictureInHand& picture : inHand) {
      if (picture.Work.valid()) picture.Work.wait();
    }
  }

  void ReportThreadsMissing(const WorkerPool& pool, int asked) {
    if (pool.StartedThreads() >= asked) return;
    const std::string started =
        std::to_string(pool.StartedThreads()) + " of " + std::to_string(asked);
    report_.ShowMessage(FormatMessage(Message::FewerWorkerThreads, started),
                        FormatMessage(Message::Title));
  }

  // Takes a row as a one-thread run does up to its writing (the progress line, the options, the
  // name, the overwrite question) and hands it to a worker. A question waits for the pictures in
  // hand, so that what the user sees is in row order all through.
  void HandOn(int row, int count, std::deque<PictureInHand>& inHand, WorkerPool& pool) {
    const std::string& path = sources_.Paths[static_cast<std::size_t>(row)];
    report_.ProgressShow(FileNamePart(path),
                         std::to_string(row + 1) + " / " + std::to_string(count));
    ConversionOptions options;
    PictureInHand picture = NameRow(row, path, options, inHand);
    if (!picture.Error) {
      // The question comes after everything the pictures before it have to tell.
      if (AsksBeforeWriting(picture.Place, options)) DeliverAll(inHand);
      picture.Error = PictureErrorOf(
          [&] { picture.Declined = !MayWrite(picture.Place, options, hosts_.Questions); });
    }
    if (!picture.Error && !picture.Declined) {
      // Memory is given in row order: the turn is taken here, on the run's thread.
      picture.Work = pool.Submit([source = path, output = picture.Place.Path, options,
                                  signature = signature_.get(), &font = font_,
                                  turn = budget_->NextTurn()]() mutable {
        return FramePictureFile(source, output, options, signature, font, turn);
      });
    }
    inHand.push_back(std::move(picture));
  }

  // Every source as it is before anything is written, so that none is ever written over.
  void AddSources() {
    for (const std::string& path : sources_.Paths) files_.AddSource(path);
  }

  // The row's options, its output place and the refusal of that place, once the earlier
  // pictures in hand have put in place what this one reads or writes.
  PictureInHand NameRow(int row, const std::string& path, ConversionOptions& options,
                        std::deque<PictureInHand>& inHand) {
    PictureInHand picture;
    picture.SourcePath = path;
    picture.Error = PictureErrorOf([&] {
      options = OptionsOfPicture();
      picture.Place = OutputPlaceOf(path, row + 1, options, options_.Date);
    });
    if (!picture.Error) {
      picture.OutputEntry = EntryOf(picture.Place.Path);
      AwaitEarlierWrites({picture.OutputEntry, EntryOf(path), ResolvedEntryOf(path)}, inHand);
      picture.Error = files_.RefusalOf(path, picture.Place.Path);
    }
    return picture;
  }

  // A dry run: every row named and refused as a run would, and what would be written told,
  // the page last. A file the run would ask about counts as not written.
  void PlanRows(int count) {
    AddSources();
    std::deque<PictureInHand> noneInHand;
    bool pageHasLines = false;
    for (int row = 0; row < count; ++row) {
      const std::string& path = sources_.Paths[static_cast<std::size_t>(row)];
      ConversionOptions options;
      const PictureInHand picture = NameRow(row, path, options, noneInHand);
      if (picture.Error) {
        if (!ContinueAfterError(path, *picture.Error)) throw *picture.Error;
        continue;
      }
      const PlannedWrite write = PlannedWriteOf(picture.Place, options);
      if (write != PlannedWrite::AskFirst) {
        files_.AddWritten(path, picture.Place.Path);
        pageHasLines = true;
      }
      report_.PicturePlanned(path, picture.Place.Path, write);
    }
    if (pageHasLines && start_.Advanced.AutoCreateHtml) {
      const std::string page = PagePath(outputDirectory_);
      report_.PagePlanned(page, PlannedWriteOf({FileNamePart(page), page}, start_.Advanced));
    }
  }

  // Waits until a worker is free for the next row, telling meanwhile, in row order, what became
  // of the pictures done. A row is taken while fewer pictures are in hand than there are
  // workers, and the first one in hand is told as soon as it is done. While the first one is
  // still being framed, a worker that is free takes the next row all the same: the pictures
  // done after the first wait their turn holding no pixels, only their file on the disk, and
  // at most kDonePerWorker of them a worker.
  void AwaitFreeWorker(std::deque<PictureInHand>& inHand, WorkerPool& pool) {
    const auto workers = static_cast<std::size_t>(pool.Workers());
    for (;;) {
      const std::uint64_t ended = pool.Ended();
      if (inHand.size() < workers) return;
      if (!BeingFramed(inHand.front()) || inHand.size() >= kDonePerWorker * workers) {
        DeliverFirst(inHand);
        continue;
      }
      const auto framing = std::count_if(inHand.begin(), inHand.end(), BeingFramed);
      if (static_cast<std::size_t>(framing) < workers) return;
      pool.AwaitEndAfter(ended);
    }
  }

  static bool BeingFramed(const PictureInHand& picture) {
    return picture.Work.valid() &&
           picture.Work.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
  }

  // A file an earlier picture in hand still has to write is put in place first, as a
  // one-thread run would have: before the question whether it exists, and before it is read
  // as a source.
  void AwaitEarlierWrites(const std::vector<std::filesystem::path>& entries,
                          std::deque<PictureInHand>& inHand) {
    const auto writesAny = [&entries](const PictureInHand& earlier) {
      return std::any_of(entries.begin(), entries.end(),
                         [&earlier](const auto& entry) { return earlier.Writes(entry); });
    };
    while (std::any_of(inHand.begin(), inHand.end(), writesAny)) DeliverFirst(inHand);
  }

  void DeliverAll(std::deque<PictureInHand>& inHand) {
    while (!inHand.empty()) DeliverFirst(inHand);
  }

  void DeliverFirst(std::deque<PictureInHand>& inHand) {
    if (inHand.front().Work.valid()) inHand.front().Work.wait();
    PictureInHand picture = std::move(inHand.front());
    inHand.pop_front();
    try {
      Deliver(picture);
    } catch (...) {
      stoppedAtPicture_ = true;
      throw;
    }
  }

  // The pictures in hand when the run was stopped or failed outside a picture: finished and
  // told in row order. The first ending stands: an error among them drops the rest.
  void FinishInHand(std::deque<PictureInHand>& inHand) {
    try {
      while (!inHand.empty()) {
        if (inHand.front().Work.valid()) inHand.front().Work.wait();
        PictureInHand picture = std::move(inHand.front());
        inHand.pop_front();
        Deliver(picture);
      }
    } catch (...) {
      // The rest are dropped.
    }
  }

  // Tells the host what became of one picture, as a one-thread run does after framing it:
  // its notices, then its error, its refusal, or its file put in place with its page line.
  void Deliver(PictureInHand& picture) {
    const std::optional<UserError> error = PictureErrorOf([&] {
      std::optional<FramedFile> framed;
      if (picture.Work.valid()) {
        framed.emplace(picture.Work.get());
        framed->Notices.DeliverTo(report_);
      }
      if (picture.Error) throw *picture.Error;
      if (picture.Declined) {
        report_.PictureSkipped(picture.Place.Path);
        return;
      }
      if (framed->Failure) std::rethrow_exception(framed->Failure);
      framed->File->Commit();
      files_.AddWritten(picture.SourcePath, picture.Place.Path);
      if (page_) page_->AddLine(start_.Advanced.AutoSrcUrl, picture.Place.Name);
      report_.PictureWritten(picture.Place.Path);
      if (!framed->DecodeWarning.empty()) {
        report_.PictureDecodeWarning(picture.SourcePath, framed->DecodeWarning);
      }
    });
    if (error && !ContinueAfterError(picture.SourcePath, *error)) throw *error;
    report_.ProgressAdvance();
  }

  // The page goes in place once the run has written a picture, over an earlier page only as
  // a picture would: with the overwrite switch on, or when the host allows it.
  void ClosePage() {
    const std::unique_ptr<HtmlPage> page = std::move(page_);
    if (!page || page->Empty()) return;
    const std::optional<UserError> error = PictureErrorOf([&] {
      if (MayWrite(PlaceOf(*page), start_.Advanced, hosts_.Questions)) {
        page->Close();
      } else {
        report_.PageSkipped(page->Path());
      }
    });
    if (error) report_.PageNotWritten(error->what());
  }

  // The page of a run that an error or the user ended: it keeps the pictures written so far
  // where that needs no question, and tells nothing, the run's ending being what the host shows.
  void ClosePageQuietly() {
    const std::unique_ptr<HtmlPage> page = std::move(page_);
    if (!page || page->Empty() || AsksBeforeWriting(PlaceOf(*page), start_.Advanced)) return;
    try {
      page->Close();
    } catch (const UserError&) {
      // Left untold: the run ends with an error or an interruption of its own.
    }
  }

  const RunSources& sources_;
  const RunOptions& options_;
  RunHosts hosts_;
  RunReport& report_;
  std::stop_token stop_;
  RunStart start_;
  std::string outputDirectory_;
  std::unique_ptr<HtmlPage> page_;
  std::unique_ptr<TPixelBuffer> signature_;
  FilesOfRun files_;
  // Looked up when the first caption is drawn, then kept for every picture of the run.
  CaptionFont font_;
  // The memory the pictures being framed may hold at once; it outlives the workers.
  std::optional<MemoryBudget> budget_;
  bool stoppedAtPicture_ = false;
};

}  // namespace

std::optional<std::string> RunSources::PreviewTarget() const {
  const auto row = static_cast<std::size_t>(std::max(SelectedRow, 0));
  if (row >= Paths.size()) return std::nullopt;
  return Paths[row];
}

RunEnd RunConversion(const RunSources& sources, const RunOptions& options, const RunHosts& hosts,
                     RunMode mode, std::stop_token stop) {
  return Run(sources, options, hosts, mode, std::move(stop)).Execute();
}

}  // namespace framara
