#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "imaging/PixelBuffer.h"
#include "pipeline/RunConversion.h"
#include "pipeline/RunHosts.h"

namespace framara::testing {

// The controls of a window that started without a settings file: three borders of 1, 5 and
// 1 pixels (black, white, black), the white 20-pixel margin off, auto resize to 640 pixels.
inline ControlValues WindowControls() {
  ControlValues controls;
  controls.UseInnerBorder = controls.UseMidBorder = controls.UseOuterBorder = true;
  controls.InnerBorderText = "1";
  controls.MidBorderText = "5";
  controls.OuterBorderText = "1";
  controls.BottomSpaceText = "20";
  controls.MidColor = controls.BottomColor = 0xFFFFFF;
  controls.UseAutoResize = controls.NoUpscale = controls.PortraitByHeight = true;
  controls.FixedWidthText = "640";
  controls.Quality = 95;
  return controls;
}

// A scripted host: it answers from its fields and records every call in `Events`, so a test
// sees what the run did and in which order.
class FakeRunHost : public RunReport, public RunQuestions, public RunDisplay {
 public:
  std::vector<std::string> Rows;
  int Selected = -1;
  ControlValues Controls = WindowControls();
  AdvancedOptions Advanced;
  RunDate Date{2024, 3, 7};
  std::deque<bool> OverwriteAnswers;  // empty: OK
  // When set, the overwrite question fails with an error that is not one of the run's own.
  std::string OverwriteQuestionFailure;
  bool Continue = false;
  int Workers = 1;
  // Called once a row's progress line is shown.
  std::function<void(FakeRunHost&)> OnShow;

  std::vector<std::string> Events;
  std::vector<std::string> Questions;
  std::vector<std::string> Written, Skipped;
  std::vector<Message> ErrorKinds;  // the kind of each picture's error, in order
  std::vector<TPixelBuffer> Previews;
  int ProgressShown = 0, ProgressAdvanced = 0;

  // The run's sources and options, made from the fields as they are now, and its hosts: this
  // one for all three.
  RunSources Sources() const { return {Rows, Selected}; }
  RunOptions Options() const { return {Controls, Advanced, Date, Workers}; }
  RunHosts Hosts() { return {*this, this, this}; }

  void ProgressStart(int rowCount) override { Log("start " + std::to_string(rowCount)); }
  void ProgressShow(const std::string& fileName, const std::string& counter) override {
    Log("show " + fileName + " " + counter);
    if (OnShow) OnShow(*this);
  }
  void ProgressAdvance() override {
    ++ProgressAdvanced;
    Log("advance");
  }
  void ProgressFinish() override { Log("finish"); }
  void ShowMessage(const std::string& text, const std::string& caption) override {
    Log("message " + caption + ": " + text);
  }
  bool AskOverwrite(const std::string& text, const std::string& caption) override {
    Questions.push_back(caption + ": " + text);
    if (!OverwriteQuestionFailure.empty()) throw std::runtime_error(OverwriteQuestionFailure);
    if (OverwriteAnswers.empty()) return true;
    bool answer = OverwriteAnswers.front();
    OverwriteAnswers.pop_front();
    return answer;
  }
  void ShowLivePreview(std::unique_ptr<PreviewSource> /*preview*/, TPixelBuffer canvas) override {
    Previews.push_back(std::move(canvas));
    Log("preview");
  }
  void PlayCompletionSound() override { Log("sound"); }
  bool ContinueAfterError(const std::string& sourcePath, const UserError& error) override {
    Log("error " + sourcePath + ": " + error.what());
    ErrorKinds.push_back(error.Kind());
    return Continue;
  }
  void PictureWritten(const std::string& outputPath) override { Written.push_back(outputPath); }
  void PictureSkipped(const std::string& outputPath) override { Skipped.push_back(outputPath); }
  void PictureDecodeWarning(const std::string& /*sourcePath*/, const std::string& text) override {
    Log("warning " + text);
  }
  void PageSkipped(const std::string& pagePath) override { Log("page skipped " + pagePath); }

 private:
  void Log(const std::string& event) { Events.push_back(event); }
};

}  // namespace framara::testing
