#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "app/Dialogs.h"

namespace framara::app::testing {

// A dialogs seam that answers from a script and records what the windows asked, so that no
// test ever blocks on a modal window. Pickers with nothing scripted are cancelled; a modal
// window is handed to OnModal (when set) and then counts as closed; a question is answered by
// OnQuestion (when set) or with its first answer. In the scripts an empty path, an empty
// list or an invalid colour stands for a cancelled picker.
class ScriptedDialogs : public Dialogs {
 public:
  struct Shown {
    QString Text;
    QString Caption;
    QStringList Answers = {};
  };

  void Message(const QString& text, const QString& caption) override {
    Messages.push_back({text, caption});
  }
  void Error(const QString& text, const QString& caption) override {
    Errors.push_back({text, caption});
  }
  int Choose(QMessageBox::Icon, const QString& text, const QString& caption,
             const QStringList& answers, int) override {
    Questions.push_back({text, caption, answers});
    return OnQuestion ? OnQuestion(Questions.back()) : 0;
  }
  std::optional<QColor> PickColour(const QColor& initial) override {
    ColourStarts.push_back(initial);
    return Next(Colours);
  }
  std::optional<QString> OpenFile(const QString& filter) override {
    FileFilters.push_back(filter);
    return Next(Files);
  }
  QStringList OpenFiles(const QString& filter, const QString& folder) override {
    FileFilters.push_back(filter);
    FileListFolders.push_back(folder);
    return Next(FileLists).value_or(QStringList());
  }
  std::optional<QString> PickDirectory(const QString& title) override {
    DirectoryTitles.push_back(title);
    return Next(Directories);
  }
  void ShowModal(QDialog& window) override {
    ++ModalCount;
    if (OnModal) OnModal(window);
  }
  void OpenAddress(const QUrl& address) override { Addresses.push_back(address); }
  void PlayCompletionSound() override { ++Sounds; }

  std::vector<Shown> Messages;
  std::vector<Shown> Errors;
  std::vector<Shown> Questions;
  // Answers a question with the index of one of its answers.
  std::function<int(const Shown&)> OnQuestion;
  std::deque<QColor> Colours;
  std::vector<QColor> ColourStarts;
  std::deque<QString> Files;
  std::vector<QString> FileFilters;
  // The answers of the dialog for several files, and the folders it was opened in.
  std::deque<QStringList> FileLists;
  std::vector<QString> FileListFolders;
  std::deque<QString> Directories;
  std::vector<QString> DirectoryTitles;
  std::function<void(QDialog&)> OnModal;
  int ModalCount = 0;
  std::vector<QUrl> Addresses;
  int Sounds = 0;

 private:
  static bool Cancelled(const QString& path) { return path.isEmpty(); }
  static bool Cancelled(const QColor& colour) { return !colour.isValid(); }
  static bool Cancelled(const QStringList& paths) { return paths.isEmpty(); }

  template <typename T>
  static std::optional<T> Next(std::deque<T>& script) {
    if (script.empty()) return std::nullopt;
    T answer = script.front();
    script.pop_front();
    if (Cancelled(answer)) return std::nullopt;
    return answer;
  }
};

}  // namespace framara::app::testing
