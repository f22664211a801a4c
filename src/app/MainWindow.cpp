#include "app/MainWindow.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWindow>

#include "app/AdvancedSettingsDialog.h"
#include "app/ColourSwatch.h"
#include "app/ControlNames.h"
#include "app/Dialogs.h"
#include "app/FileListBox.h"
#include "app/LivePreview.h"
#include "app/PictureThumbnail.h"
#include "app/ProgressWindow.h"
#include "app/RunThread.h"
#include "app/WindowParts.h"
#include "frontend/PictureSources.h"
#include "frontend/RunOptions.h"
#include "frontend/StartUpSettings.h"
#include "pipeline/WorkerPool.h"
#include "text/BmpReader.h"

namespace framara::app {
namespace {

// Stands in the output field while the directory is to be derived from the source but the list is
// still empty.
const QString kNoSourcePrompt = "사진 파일/디렉토리를 선택하세요";
const QString kNothingToPreview = "없음";
// Qt name filters; the bracket sets make the patterns match regardless of case.
const QString kPictureFilter = "*.JPG, *.JPEG (*.[jJ][pP]*[gG])";
const QString kBitmapFilter = "*.bmp (*.[bB][mM][pP])";
constexpr int kNumberFieldWidth = 42;
constexpr QSize kWindowSize(583, 586);
// Small enough for any screen; the controls scroll below it.
constexpr QSize kMinimumWindowSize(240, 160);

// The label has no parent yet; the layout the caller puts it in gives it one.
QLabel* Text(const QString& text) {
  return new QLabel(text);
}

// A number field takes what a number is read from: blanks before it, a sign, then decimal
// digits, or hexadecimal ones after "$" or "0x". Other characters are refused as typed.
QLineEdit* NumberField() {
  // Accepts " -12", "$1F" and "0x1F", but not "1F" or a blank after the digits. Empty text, a lone
  // sign and a bare "$" or "0x" match as well, since they occur while typing, so a run can still
  // meet a text that is no integer. Static, so the five fields share one compiled pattern.
  static const QRegularExpression kIntegerText(R"(\s*[+-]?(\d*|\$[0-9A-Fa-f]*|0[xX][0-9A-Fa-f]*))");
  auto* field = new QLineEdit;
  field->setFixedWidth(kNumberFieldWidth);
  field->setValidator(new QRegularExpressionValidator(kIntegerText, field));
  return field;
}

// Arrows only: typing is switched off, and values set from outside the range are clamped.
QSpinBox* SpinEdit(int maximum) {
  auto* spin = new QSpinBox;
  spin->setRange(0, maximum);
  spin->setSingleStep(1);
  // The spin box's own line edit is not public; it is its one QLineEdit child.
  if (auto* field = spin->findChild<QLineEdit*>()) field->setReadOnly(true);
  spin->setFixedWidth(44);
  return spin;
}

// Selecting one button of the pair deselects the other.
void ExclusivePair(QWidget* owner, QRadioButton* first, QRadioButton* second) {
  // The group keeps the pair apart from other radio buttons under the same parent, which Qt would
  // otherwise make exclusive together. The group belongs to the owner, the buttons do not belong
  // to the group.
  auto* pair = new QButtonGroup(owner);
  pair->addButton(first);
  pair->addButton(second);
}

void Indent(QLayout* layout, int left) {
  layout->setContentsMargins(left, 0, 0, 0);
}

}  // namespace

MainWindow::MainWindow(Dialogs& dialogs, std::string settingsPath)
    : QMainWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs),
      settingsPath_(std::move(settingsPath)) {
  QGuiApplication::setApplicationName(kApplicationTitle);
  setWindowTitle("Framara Ver 1.0a");
  setFont(InterfaceFont());
  BuildControls();
  NameControls(*this, ControlNames::kMainWindow, ControlNames::kMainWindowControls);
  livePreview_ = new LivePreview(*this, settingsPath_);
  ConnectReactions();
  ConnectLivePreview();
  DialogMessages messages(dialogs_);
  LoadControls(
      StartUpSettings(settings::LoadMainSettings(settings::IniFile(settingsPath_)), messages));
  advancedSettings_ = new AdvancedSettingsDialog(this, dialogs_, settingsPath_);
  progress_ = new ProgressWindow(this, dialogs_);
  run_ = std::make_unique<RunThread>(RunWindows{*progress_, dialogs_, *livePreview_});
  connect(progress_, &ProgressWindow::CancelRequested, this, [this] { run_->RequestStop(); });
  // A saved grayscale or turn changes the preview's pixels.
  connect(advancedSettings_, &QDialog::accepted, livePreview_, &LivePreview::AdvancedSettingsSaved);
  connect(advancedSettings_, &QDialog::accepted, this, &MainWindow::ShowResizeFilter);
  ShowResizeFilter();
  FitToScreen();
}

MainWindow::~MainWindow() = default;

// The window opens at its own size, or larger when its controls need more room (a large
// font or scale), centred on the screen, and never larger than the screen's free area: there
// its controls scroll.
void MainWindow::FitToScreen() {
  const QRect available = AvailableScreenArea(*this);
  // Before the window is first shown there may be no native window, and the frame then counts as
  // zero pixels thick.
  const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  const QSize content = controlsArea_->widget()->minimumSizeHint();
  // Width and height are widened separately: with controls of 600 x 500 and a status bar of 25,
  // the window's 583 x 586 becomes 600 x 586.
  const QSize wanted = kWindowSize.expandedTo(
      QSize(content.width(), content.height() + statusBar_->sizeHint().height()));
  // The corner of the frame, not of the client area, placed so that the client area is centred.
  // With the centre at 959, 539, a size of 583 x 586 and a frame 8 wide and 31 high, it is 959 -
  // (291 + 8) = 660 and 539 - (293 + 31) = 215.
  const QPoint centred = available.center() - QPoint(wanted.width() / 2 + frame.left(),
                                                     wanted.height() / 2 + frame.top());
  setGeometry(FittedClientGeometry(wanted, centred, frame, available));
}

// The frame's thickness is known only once the window manager has framed the window, after
// it is shown: the window is fitted again then, once, so that its caption bar is on the screen.
// Later changes of the frame (a maximized window loses its borders) are the user's doing.
bool MainWindow::event(QEvent* event) {
  // The base class goes first, so that the checks below see the window's state after the event.
  const bool handled = QMainWindow::event(event);
  if (!fittedWithFrame_ && isVisible() && windowHandle() &&
      windowHandle()->frameMargins() != QMargins()) {
    // Set before the fitting, because the new geometry sends move and resize events through this
    // method again, and they must not start another fitting.
    fittedWithFrame_ = true;
    FitToScreen();
  }
  return handled;
}

void MainWindow::BuildControls() {
  auto* central = new QWidget;
  auto* window = new QVBoxLayout(central);
  window->setContentsMargins(6, 4, 6, 4);
  window->setSpacing(4);
  auto* top = new QHBoxLayout;
  QGroupBox* borders = BuildBorderGroup();
  top->addWidget(borders);
  top->addLayout(BuildSourceArea(), 1);
  window->addLayout(top);
  QGroupBox* picture = BuildPictureGroup();
  window->addWidget(picture);
  QGroupBox* saving = BuildSavingGroup();
  window->addWidget(saving);
  window->addStretch();
  window->addLayout(BuildCommandButtons());
  runInputControls_ = {borders,        picture,          saving,        fileMode_,
                       directoryMode_, clearListButton_, sourceButton_, advancedButton_,
                       previewButton_, runButton_};
  controlsArea_ = new QScrollArea;
  controlsArea_->setFrameShape(QFrame::NoFrame);
  controlsArea_->setWidgetResizable(true);
  controlsArea_->setWidget(central);
  setCentralWidget(controlsArea_);
  setMinimumSize(kMinimumWindowSize);
  BuildStatusBar();
}

QGroupBox* MainWindow::BuildBorderGroup() {
  // The members are references to the window's own pointers, so that the loop below, by assigning
  // to a row, fills in the window's fields.
  struct BorderRow {
    QCheckBox*& Switch;
    const char* Caption;
    QLineEdit*& Width;
    ColourSwatch*& Swatch;
    QPushButton*& Pick;
  };
  // The order gives the lines of the grid from top to bottom. The captions are also the names
  // WithFieldLabel puts before an error in a width field.
  BorderRow rows[] = {
      {innerBorderOn_, "안쪽 테두리", innerBorderWidth_, innerBorderColour_,
       innerBorderColourButton_},
      {middleBorderOn_, "중간 테두리", middleBorderWidth_, middleBorderColour_,
       middleBorderColourButton_},
      {outerBorderOn_, "바깥쪽 테두리", outerBorderWidth_, outerBorderColour_,
       outerBorderColourButton_},
      {bottomMarginOn_, "아래여백", bottomMarginHeight_, bottomMarginColour_,
       bottomMarginColourButton_},
  };
  auto* group = new QGroupBox("테두리 설정");
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  int line = 0;
  for (BorderRow& row : rows) {
    row.Switch = new QCheckBox(row.Caption);
    row.Width = NumberField();
    row.Swatch = new ColourSwatch;
    row.Swatch->setFixedSize(34, 20);
    row.Pick = new QPushButton("선택");
    row.Pick->setFixedWidth(44);
    // The lambda outlives this method, while the rows are local to it. So it captures a copy of
    // the pointer and not the row.
    ColourSwatch* swatch = row.Swatch;
    connect(row.Pick, &QPushButton::clicked, this, [this, swatch] { PickSwatchColour(*swatch); });
    grid->addWidget(row.Switch, line, 0);
    grid->addWidget(row.Width, line, 1);
    grid->addWidget(Text("px"), line, 2);
    grid->addWidget(row.Swatch, line, 3);
    grid->addWidget(row.Pick, line, 4);
    ++line;
  }
  grid->setColumnStretch(0, 1);
  return group;
}

// Makes the controls for choosing pictures and lays them out. The layout is returned without a
// parent, and the widgets get theirs when it is added to the window's layout.
QLayout* MainWindow::BuildSourceArea() {
  fileMode_ = new QRadioButton("파일단위");
  directoryMode_ = new QRadioButton("디렉토리단위");
  ExclusivePair(this, fileMode_, directoryMode_);
  clearListButton_ = new QPushButton("지우기(&D)");
  sourcePath_ = new QLineEdit;
  // Written only by the picks and drops, because the output directory and the next file dialog's
  // folder are worked out from it; a typed path would not match the rows in the list.
  sourcePath_->setReadOnly(true);
  sourceButton_ = new QPushButton("이미지 선택(&T)");

  fileList_ = new FileListBox;
  // Makes the list emit a signal for a context menu request instead of handling it;
  // ConnectReactions answers with the menu made here.
  fileList_->setContextMenuPolicy(Qt::CustomContextMenu);
  fileListMenu_ = new QMenu(this);
  removeRowAction_ = fileListMenu_->addAction("현재 파일을 목록에서 삭제(&D)");
  clearListAction_ = fileListMenu_->addAction("전체목록삭제(&A)");

  thumbnail_ = new PictureThumbnail;
  previewTarget_ = new MiddleElidedLabel;
  previewTarget_->ShowText(kNothingToPreview, false);
  QPalette grey = previewTarget_->palette();
  grey.setColor(QPalette::WindowText, Qt::gray);
  previewTarget_->setPalette(grey);

  auto* mode = Row({fileMode_, directoryMode_});
  mode->addStretch();
  mode->addWidget(clearListButton_);
  auto* preview = Row({Text("미리보기 대상 :  "), previewTarget_});
  // The label, second in the row, takes all the width the caption leaves, so that as much of the
  // path as possible fits.
  preview->setStretch(1, 1);
  auto* area = new QVBoxLayout;
  area->setSpacing(3);
  area->addLayout(mode);
  area->addLayout(Row({sourcePath_, sourceButton_}));
  auto* list = Row({fileList_, thumbnail_});
  list->setAlignment(thumbnail_, Qt::AlignTop);
  area->addLayout(list, 1);
  area->addLayout(preview);
  return area;
}

QGroupBox* MainWindow::BuildPictureGroup() {
  signaturePath_ = new QLineEdit;
  signatureButton_ = new QPushButton("파일선택");
  signatureLeft_ = new QRadioButton("좌측정렬");
  signatureRight_ = new QRadioButton("우측정렬");
  ExclusivePair(this, signatureLeft_, signatureRight_);
  autoResizeOn_ = new QCheckBox("자동 Resize 기능 사용");
  resizeWidth_ = NumberField();
  noUpscale_ = new QCheckBox("지정너비 > 이미지너비 이면 Resize 하지않음  (권장)");
  portraitByHeight_ = new QCheckBox("세로 > 가로 이면, 지정너비를 높이로 간주 (권장)");
  resizeFilter_ = new QLabel;
  QPalette red = resizeFilter_->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  resizeFilter_->setPalette(red);
  sharpenBeforeResize_ = new QCheckBox("Sharpen 필터 적용후에 Resize");
  sharpenStrength_ = SpinEdit(10);
  blurAfterResize_ = new QCheckBox("Resize 후 가우시안 Blur 적용");
  blurStrength_ = SpinEdit(5);
  invertAfterResize_ = new QCheckBox("Resize 후 Invert ( negative image)  효과주기");
  embossAfterResize_ = new QCheckBox("Resize 후 Emboss 효과주기");
  writeCameraData_ = new QCheckBox("Exif Info 존재시 여백에 기록 ('아래여백' 체크 요) ");

  auto* group = new QGroupBox("이미지 기타 속성");
  auto* lines = new QVBoxLayout(group);
  lines->setSpacing(2);
  lines->addLayout(
      Row({FieldCaption("서명 bitmap 삽입 : ", signaturePath_), signaturePath_, signatureButton_}));
  auto* alignment =
      Row({signatureLeft_, signatureRight_, Text("( '아래여백'이 체크 되어야 선택가능)")});
  alignment->addStretch();
  lines->addLayout(alignment);
  auto* resize = Row({autoResizeOn_, FieldCaption("( 너비지정 : ", resizeWidth_), resizeWidth_,
                      FieldCaption("px 로 변경하기 : 높이는 비율조정) ", resizeWidth_)});
  resize->addStretch();
  lines->addLayout(resize);
  // The options of the auto resize are set in under it.
  auto* resizeOptions = new QVBoxLayout;
  Indent(resizeOptions, 18);
  resizeOptions->setSpacing(2);
  resizeOptions->addWidget(noUpscale_);
  resizeOptions->addWidget(portraitByHeight_);
  resizeOptions->addWidget(resizeFilter_);
  // The two filters with a strength, their spin edits one above the other.
  auto* strengths = new QGridLayout;
  strengths->setVerticalSpacing(2);
  strengths->addWidget(sharpenBeforeResize_, 0, 0);
  strengths->addWidget(FieldCaption("( Sharpen 강도 :", sharpenStrength_), 0, 1, Qt::AlignRight);
  strengths->addWidget(sharpenStrength_, 0, 2);
  strengths->addWidget(FieldCaption(")", sharpenStrength_), 0, 3);
  strengths->addWidget(blurAfterResize_, 1, 0);
  strengths->addWidget(FieldCaption("( Blur 강도 :", blurStrength_), 1, 1, Qt::AlignRight);
  strengths->addWidget(blurStrength_, 1, 2);
  strengths->addWidget(FieldCaption(")", blurStrength_), 1, 3);
  strengths->setColumnStretch(4, 1);
  resizeOptions->addLayout(strengths);
  auto* effects = Row({invertAfterResize_, embossAfterResize_});
  effects->addStretch();
  resizeOptions->addLayout(effects);
  lines->addLayout(resizeOptions);
  lines->addWidget(writeCameraData_);
  return group;
}

QGroupBox* MainWindow::BuildSavingGroup() {
  qualitySlider_ = new QSlider(Qt::Horizontal);
  // The limits also apply to a saved quality, which setValue clamps: 120 is loaded, and saved
  // again, as 100.
  qualitySlider_->setRange(0, 100);
  qualitySlider_->setTickPosition(QSlider::NoTicks);
  qualityLabel_ = new QLabel("0");
  qualityLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  qualityLabel_->setFixedWidth(24);
  saveUnderPicture_ =
      new QCheckBox("현재 이미지 디렉토리 밑에 output 디렉토리를 만들고 그 밑에 저장 ");
  outputDirectory_ = new QLineEdit;
  outputDirectoryButton_ = new QPushButton("선택");
  outputDirectoryButton_->setFixedWidth(44);

  auto* group = new QGroupBox("저장관련 설정");
  auto* lines = new QVBoxLayout(group);
  lines->setSpacing(2);
  lines->addLayout(Row({Text("저장 품질 : "), qualitySlider_, qualityLabel_, Text("%")}));
  lines->addWidget(saveUnderPicture_);
  lines->addLayout(
      Row({Text("Output 저장 디렉토리 : "), outputDirectory_, outputDirectoryButton_}));
  return group;
}

QLayout* MainWindow::BuildCommandButtons() {
  previewButton_ = new QPushButton("미리보기(&P)");
  runButton_ = new QPushButton("변환실행(&R)");
  advancedButton_ = new QPushButton("고급설정(&A)");
  saveSettingsButton_ = new QPushButton("설정저장(&S)");
  exitButton_ = new QPushButton("종료(&X)");
  auto* buttons =
      Row({previewButton_, runButton_, advancedButton_, saveSettingsButton_, exitButton_});
  // The stretch in front pushes the buttons to the right edge.
  buttons->insertStretch(0);
  return buttons;
}

void MainWindow::BuildStatusBar() {
  statusBar_ = new QStatusBar;
  statusBar_->setSizeGripEnabled(false);
  auto* version = Text(" Framara 1.0 a");
  version->setFixedWidth(100);
  auto* credit = Text("Framara 프로젝트 · 사진 테두리 일괄 변환 ");
  credit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  fileCount_ = Text(QString());
  statusBar_->addWidget(version);
  statusBar_->addWidget(fileCount_);
  // Needs the label made just above and the file list; later changes arrive through
  // RowCountChanged.
  ShowFileCount();
  statusBar_->addWidget(credit, 1);
  setStatusBar(statusBar_);
}

void MainWindow::ConnectReactions() {
  connect(bottomMarginOn_, &QCheckBox::toggled, this, &MainWindow::ApplyBottomMarginRule);
  connect(autoResizeOn_, &QCheckBox::toggled, this, &MainWindow::ApplyAutoResizeRule);
  connect(saveUnderPicture_, &QCheckBox::toggled, this, &MainWindow::ApplyOutputDirectoryRule);
  connect(qualitySlider_, &QSlider::valueChanged, this, &MainWindow::ShowQuality);
  connect(fileList_, &QTreeWidget::itemSelectionChanged, this, &MainWindow::ShowPreviewTarget);
  connect(fileList_, &QTreeWidget::currentItemChanged, this, &MainWindow::ShowPreviewTarget);
  connect(fileList_, &FileListBox::RowCountChanged, this, &MainWindow::ShowFileCount);
  connect(fileList_, &FileListBox::DeletePressed, this, [this] {
    if (!running_ && fileList_->SelectedRow() >= 0) RemoveSelectedRows();
  });
  connect(fileList_, &FileListBox::PathsDropped, this, &MainWindow::AddPictures);
  connect(fileList_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    fileListMenu_->popup(fileList_->viewport()->mapToGlobal(at));
  });
  connect(removeRowAction_, &QAction::triggered, this, &MainWindow::RemoveSelectedRows);
  connect(clearListAction_, &QAction::triggered, this, &MainWindow::ClearFileList);
  connect(sourceButton_, &QPushButton::clicked, this, &MainWindow::PickSource);
  connect(clearListButton_, &QPushButton::clicked, this, &MainWindow::ClearFileList);
  connect(signatureButton_, &QPushButton::clicked, this, &MainWindow::PickSignature);
  connect(outputDirectoryButton_, &QPushButton::clicked, this, &MainWindow::PickOutputDirectory);
  connect(previewButton_, &QPushButton::clicked, this, [this] { RunOrPreview(RunMode::Preview); });
  connect(runButton_, &QPushButton::clicked, this, [this] { RunOrPreview(RunMode::Run); });
  connect(advancedButton_, &QPushButton::clicked, this, &MainWindow::ShowAdvancedSettings);
  connect(saveSettingsButton_, &QPushButton::clicked, this, &MainWindow::SaveSettings);
  connect(exitButton_, &QPushButton::clicked, this, &QWidget::close);
}

// Every control whose value changes the framed pixels frames the open preview again.
void MainWindow::ConnectLivePreview() {
  // The left button alone covers both alignments, since it toggles whenever the right one is
  // chosen. Quality, source and output directory are left out, as they do not change the framed
  // pixels. The colours are missing because PickSwatchColour reports them itself.
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
           innerBorderOn_, middleBorderOn_, outerBorderOn_, bottomMarginOn_, signatureLeft_,
           autoResizeOn_, noUpscale_, portraitByHeight_, sharpenBeforeResize_, blurAfterResize_,
           embossAfterResize_, invertAfterResize_, writeCameraData_}) {
    connect(button, &QAbstractButton::toggled, livePreview_, &LivePreview::OptionsChanged);
  }
  for (QLineEdit* field :
       std::initializer_list<QLineEdit*>{innerBorderWidth_, middleBorderWidth_, outerBorderWidth_,
                                         bottomMarginHeight_, resizeWidth_, signaturePath_}) {
    connect(field, &QLineEdit::textChanged, livePreview_, &LivePreview::OptionsChanged);
  }
  for (QSpinBox* strength : {sharpenStrength_, blurStrength_}) {
    connect(strength, &QSpinBox::valueChanged, livePreview_, &LivePreview::OptionsChanged);
  }
}

// The values shown at start-up go into the controls in this order; the reactions each change
// sets off run as they would for a click, and the rules are applied once more where a value
// may not have changed. The signature is not loaded again: the start-up rules already took
// its height for the bottom margin.
void MainWindow::LoadControls(const settings::MainSettings& values) {
  // Has to come before the output box is set, because the rule that box triggers reads this
  // directory.
  keptOutputDirectory_ = FromUtf8(values.OutputDirectory);
  innerBorderOn_->setChecked(values.InnerBorderOn);
  middleBorderOn_->setChecked(values.MidBorderOn);
  outerBorderOn_->setChecked(values.OuterBorderOn);
  bottomMarginOn_->setChecked(values.BottomSpaceOn);
  writeCameraData_->setChecked(values.WriteExif);
  saveUnderPicture_->setChecked(values.OutputUnderSource);
  // A new check box is already off, so a saved "off" emits no toggled signal, and without this
  // call the output field would stay empty.
  ApplyOutputDirectoryRule();
  sharpenBeforeResize_->setChecked(values.SharpenBeforeResize);
  blurAfterResize_->setChecked(values.GaussianBlurAfterResize);
  embossAfterResize_->setChecked(values.EmbossAfterResize);
  invertAfterResize_->setChecked(values.InvertAfterResize);
  sharpenStrength_->setValue(values.SharpLevel);
  blurStrength_->setValue(values.BlurLevel);
  innerBorderWidth_->setText(FromUtf8(values.InnerBorder));
  middleBorderWidth_->setText(FromUtf8(values.MidBorder));
  outerBorderWidth_->setText(FromUtf8(values.OuterBorder));
  bottomMarginHeight_->setText(FromUtf8(values.BottomSpace));
  innerBorderColour_->setColour(values.InnerColour);
  middleBorderColour_->setColour(values.MidColour);
  outerBorderColour_->setColour(values.OuterColour);
  bottomMarginColour_->setColour(values.BottomColour);
  qualitySlider_->setValue(values.Quality);
  // The slider starts at 0 and emits nothing when it is set to 0, so the label is written here
  // whatever the saved value.
  ShowQuality();
  (values.DirectoryMode ? directoryMode_ : fileMode_)->setChecked(true);
  (values.LeftAlign ? signatureLeft_ : signatureRight_)->setChecked(true);
  // Needed for a saved "off": the box was off from the start, no signal came, and the signature
  // controls would still be enabled.
  ApplyBottomMarginRule();
  signaturePath_->setText(FromUtf8(values.SignatureFile));
  autoResizeOn_->setChecked(values.UseAutoResize);
  noUpscale_->setChecked(values.NoUpscale);
  portraitByHeight_->setChecked(values.PortraitByHeight);
  resizeWidth_->setText(FromUtf8(values.FixedWidth));
  // The same holds here: without this call, a saved "off" would leave the resize options enabled.
  ApplyAutoResizeRule();
}

// The reverse of LoadControls. A setting added to one has to be added to the other, or a save
// writes its default in place of the user's value. Disabled controls are read as well, so options
// that are switched off for the moment survive a save.
settings::MainSettings MainWindow::MainSettingsFromControls() const {
  settings::MainSettings values;
  values.InnerBorderOn = innerBorderOn_->isChecked();
  values.MidBorderOn = middleBorderOn_->isChecked();
  values.OuterBorderOn = outerBorderOn_->isChecked();
  values.BottomSpaceOn = bottomMarginOn_->isChecked();
  // The number fields are passed on as text, without being converted or checked here, so
  // half-typed text is saved as it stands.
  values.InnerBorder = innerBorderWidth_->text().toStdString();
  values.MidBorder = middleBorderWidth_->text().toStdString();
  values.OuterBorder = outerBorderWidth_->text().toStdString();
  values.BottomSpace = bottomMarginHeight_->text().toStdString();
  values.SignatureFile = signaturePath_->text().toStdString();
  values.LeftAlign = signatureLeft_->isChecked();
  values.Quality = qualitySlider_->value();
  values.WriteExif = writeCameraData_->isChecked();
  values.OutputUnderSource = saveUnderPicture_->isChecked();
  values.DirectoryMode = directoryMode_->isChecked();
  // While the output field shows a derived directory or the prompt, the fixed output
  // directory the file holds is the one kept from start-up.
  values.OutputDirectory =
      (saveUnderPicture_->isChecked() ? keptOutputDirectory_ : outputDirectory_->text())
          .toStdString();
  values.UseAutoResize = autoResizeOn_->isChecked();
  values.FixedWidth = resizeWidth_->text().toStdString();
  values.NoUpscale = noUpscale_->isChecked();
  values.PortraitByHeight = portraitByHeight_->isChecked();
  values.SharpenBeforeResize = sharpenBeforeResize_->isChecked();
  values.GaussianBlurAfterResize = blurAfterResize_->isChecked();
  values.EmbossAfterResize = embossAfterResize_->isChecked();
  values.InvertAfterResize = invertAfterResize_->isChecked();
  values.SharpLevel = sharpenStrength_->value();
  values.BlurLevel = blurStrength_->value();
  values.InnerColour = innerBorderColour_->colour();
  values.MidColour = middleBorderColour_->colour();
  values.OuterColour = outerBorderColour_->colour();
  values.BottomColour = bottomMarginColour_->colour();
  return values;
}

// The run sees the controls as the main save does, but takes the output field as it stands.
ControlValues MainWindow::ReadControls() const {
  // The two readings differ while the directory is derived from the source: the settings then
  // carry keptOutputDirectory_, but the run gets the derived directory shown in the field.
  return ControlValuesOf(MainSettingsFromControls(), outputDirectory_->text().toStdString());
}

// The signature and the camera data go into the bottom margin, so their controls are usable only
// while it is on. They are disabled and not cleared, so their values are back when the margin is
// switched on again.
void MainWindow::ApplyBottomMarginRule() {
  bool on = bottomMarginOn_->isChecked();
  for (QWidget* control :
       std::initializer_list<QWidget*>{signaturePath_, signatureButton_, writeCameraData_}) {
    control->setEnabled(on);
  }
}

// The listed filters and limits are options of the resize, so they follow its box; as with the
// bottom margin, their values are kept while disabled.
void MainWindow::ApplyAutoResizeRule() {
  bool on = autoResizeOn_->isChecked();
  for (QWidget* control : std::initializer_list<QWidget*>{
           resizeWidth_, noUpscale_, portraitByHeight_, sharpenBeforeResize_, blurAfterResize_,
           embossAfterResize_, invertAfterResize_, blurStrength_, sharpenStrength_}) {
    control->setEnabled(on);
  }
}

// Sets the output field afresh on every call. With the box checked and no rows it shows the
// prompt; otherwise OutputDirectoryFor works the directory out from the box, the kept directory
// and the source field. Whatever the field held before is replaced, so callers must not run this
// while the user's own directory should stay.
void MainWindow::ApplyOutputDirectoryRule() {
  bool underPicture = saveUnderPicture_->isChecked();
  if (underPicture && fileList_->RowCount() == 0) {
    outputDirectory_->setText(kNoSourcePrompt);
  } else {
    outputDirectory_->setText(FromUtf8(OutputDirectoryFor(
        underPicture, keptOutputDirectory_.toStdString(), sourcePath_->text().toStdString())));
  }
  // A derived directory can be neither typed over nor picked, as the next source pick would
  // replace it.
  outputDirectory_->setReadOnly(underPicture);
  outputDirectoryButton_->setEnabled(!underPicture);
}

void MainWindow::ShowQuality() {
  qualityLabel_->setText(QString::number(qualitySlider_->value()));
}

// With no row selected the preview is of the first row.
void MainWindow::ShowPreviewTarget() {
  const int selected = fileList_->SelectedRow();
  const QString path =
      fileList_->RowCount() == 0 ? QString() : fileList_->RowPath(selected >= 0 ? selected : 0);
  previewTarget_->ShowText(path.isEmpty() ? kNothingToPreview : path, !path.isEmpty());
  thumbnail_->ShowPicture(path);
}

void MainWindow::ShowFileCount() {
  fileCount_->setText(QString("파일 %1개").arg(fileList_->RowCount()));
}

// The four swatches share lastPickedColour_, so the dialog opens with the colour picked last for
// any of them, which makes it easy to give two borders the same one. A dismissed dialog changes
// nothing.
void MainWindow::PickSwatchColour(ColourSwatch& swatch) {
  std::optional<QColor> chosen = dialogs_.PickColour(ToQColor(lastPickedColour_));
  if (!chosen) return;
  lastPickedColour_ = FromQColor(*chosen);
  swatch.setColour(lastPickedColour_);
  // Told directly, as the swatch is not among the controls ConnectLivePreview listens to.
  livePreview_->OptionsChanged();
}

void MainWindow::PickSource() {
  if (directoryMode_->isChecked()) {
    PickSourceDirectory();
  } else {
    PickSourceFile();
  }
}

// Directory mode: the list is refilled from the directory's pictures; a directory without
// any changes nothing but the source field.
void MainWindow::PickSourceDirectory() {
  std::optional<QString> chosen =
      dialogs_.PickDirectory("사진이 들어있는 디렉토리를 선택해 주세요");
  if (!chosen) return;
  std::string directory = WithoutTrailingSlash(chosen->toStdString());
  sourcePath_->setText(FromUtf8(directory));
  std::vector<std::string> rows = PicturesOfDirectory(directory);
  if (rows.empty()) return;
  fileList_->clear();
  AppendRows(rows);
  AfterSourcePick();
}

// File mode: the chosen files appended, so files from several directories can be collected.
void MainWindow::PickSourceFile() {
  const QStringList chosen = dialogs_.OpenFiles(kPictureFilter, LastSourceFolder());
  if (chosen.isEmpty()) return;
  std::vector<std::string> paths;
  for (const QString& path : chosen) paths.push_back(path.toStdString());
  AppendRows(paths);
  sourcePath_->setText(chosen.back());
  AfterSourcePick();
}

// The folder the file dialog opens in: "/photos/a.jpg" gives "/photos", and an existing directory
// gives itself. Whether the source is a directory is looked up on disk, so one that has been
// removed since gives its parent. With no source yet the result is an empty string.
QString MainWindow::LastSourceFolder() const {
  if (sourcePath_->text().isEmpty()) return QString();
  const QFileInfo source(sourcePath_->text());
  return source.isDir() ? source.absoluteFilePath() : source.absolutePath();
}

// Dropped files and folders are appended as picked files would be; a run going on refuses
// them, since the list is its input.
void MainWindow::AddPictures(const QStringList& paths) {
  if (running_) return;
  std::vector<std::string> dropped;
  for (const QString& path : paths) dropped.push_back(path.toStdString());
  DroppedPictures pictures = PicturesFromDrop(dropped);
  if (pictures.Rows.empty()) return;
  AppendRows(pictures.Rows);
  sourcePath_->setText(FromUtf8(pictures.LastSource));
  AfterSourcePick();
}

std::vector<std::string> MainWindow::ListedPaths() const {
  std::vector<std::string> listed;
  for (int row = 0; row < fileList_->RowCount(); ++row) {
    listed.push_back(fileList_->RowPath(row).toStdString());
  }
  return listed;
}

void MainWindow::AppendRows(const std::vector<std::string>& paths) {
  const NewRows added = RowsNotListed(ListedPaths(), paths);
  for (const std::string& row : added.Rows) fileList_->AddRow(FromUtf8(row));
  if (added.AlreadyListed > 0) {
    dialogs_.Message(TextOf(Message::AlreadyListed, QString::number(added.AlreadyListed)),
                     kApplicationTitle);
  }
}

// To be called once the rows and the source field are both set, because the preview reads the rows
// and the output rule reads both. New rows alone need not change the selection, so no signal would
// refresh the preview.
void MainWindow::AfterSourcePick() {
  ShowPreviewTarget();
  // With the box off the rule must not run, since it would overwrite a directory the user has
  // typed or picked.
  if (saveUnderPicture_->isChecked()) ApplyOutputDirectoryRule();
}

// The run takes the list and the options as they are now and goes on on a thread of its own;
// the window stays responsive, and nothing the run reads can change until it ends.
void MainWindow::RunOrPreview(RunMode mode) {
  if (running_) return;
  std::optional<RunInput> input;
  RunReaction(dialogs_, [&] { input = RunInputNow(); });
  if (!input) return;
  SetRunning(true);
  run_->Start(std::move(*input), mode,
              [this](const std::optional<UserError>& error) { AfterRun(error); });
}

RunInput MainWindow::RunInputNow() const {
  RunInput input;
  input.Sources = {ListedPaths(), fileList_->SelectedRow()};
  input.Options = RunOptionsNow(ReadControls(), AdvancedOptionsOfFile(settingsPath_), CoreCount());
  return input;
}

// A run the window was closed during ends with its progress window, and the window closes.
void MainWindow::AfterRun(const std::optional<UserError>& error) {
  if (error) ShowDefaultError(dialogs_, WithFieldLabel(*error));
  SetRunning(false);
  if (closeAfterRun_) {
    progress_->hide();
    close();
  }
}

// Pairs each number field with the name the user sees beside it. The borders take theirs from
// their check boxes; the resize width has no such box of its own, so its name is given here.
std::array<MainWindow::NumberFieldLabel, 5> MainWindow::NumberFieldLabels() const {
  return {{{innerBorderOn_->text(), innerBorderWidth_},
           {middleBorderOn_->text(), middleBorderWidth_},
           {outerBorderOn_->text(), outerBorderWidth_},
           {bottomMarginOn_->text(), bottomMarginHeight_},
           {"너비지정", resizeWidth_}}};
}

// While a run goes on, nothing that is its input can be changed, and no other run started:
// the option groups, the source controls and the list's editing and drops are off. The list
// still scrolls and selects, and its thumbnail follows.
void MainWindow::SetRunning(bool running) {
  running_ = running;
  for (QWidget* control : runInputControls_) control->setEnabled(!running);
  removeRowAction_->setEnabled(!running);
  clearListAction_->setEnabled(!running);
  fileList_->setAcceptDrops(!running);
}

// A number field's text that is not an integer is named by the field's label.
QString MainWindow::WithFieldLabel(const UserError& error) const {
  const QString text = FromUtf8(error.what());
  if (error.Kind() != Message::NotValidInteger) return text;
  for (const NumberFieldLabel& field : NumberFieldLabels()) {
    if (error.Names(field.Field->text().toStdString())) return field.Label + " : " + text;
  }
  return text;
}

// Esc cancels a run wherever the user is, in the main window as in the progress window.
void MainWindow::keyPressEvent(QKeyEvent* event) {
  if (running_ && event->key() == Qt::Key_Escape) return progress_->PressEscape();
  QMainWindow::keyPressEvent(event);
}

// Closed during a run, the window asks first; 종료 stops the run at its next picture, and the
// window closes once the run has ended.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (!running_) return QMainWindow::closeEvent(event);
  event->ignore();
  if (closeAfterRun_) return;
  if (dialogs_.Choose(QMessageBox::Question, TextOf(Message::StopRunToCloseQuestion),
                      kApplicationTitle, {"종료", "계속 변환"}, 1) != 0) {
    return;
  }
  closeAfterRun_ = true;
  run_->RequestStop();
}

void MainWindow::SaveSettings() {
  RunReaction(dialogs_, [this] {
    settings::IniFile file(settingsPath_);
    settings::SaveMainSettings(file, MainSettingsFromControls());
    // Reached only if the save raised nothing; otherwise RunReaction shows the error instead of
    // this message.
    dialogs_.Message(TextOf(Message::SettingsSaved), kApplicationTitle);
  });
}

// The filter as the next run reads it from the settings file.
void MainWindow::ShowResizeFilter() {
  const bool lanczos = AdvancedOptionsOfFile(settingsPath_).Filter == ResizeFilter::Lanczos;
  resizeFilter_->setText(lanczos ? "* Resize using Lanczos 3 resampling"
                                 : "* Resize using bilinear interpolation");
}

void MainWindow::ShowAdvancedSettings() {
  // The result is not needed here: the dialog saves by itself, and the live preview hears of it
  // through the accepted signal.
  dialogs_.ShowModal(*advancedSettings_);
}

void MainWindow::PickOutputDirectory() {
  std::optional<QString> chosen =
      dialogs_.PickDirectory("변경된 파일을 저장할 디렉토리를 선택해 주세요");
  if (chosen) outputDirectory_->setText(*chosen);
}

void MainWindow::ClearFileList() {
  fileList_->clear();
  // Called directly, because with no row selected the preview shows the first row, and clearing
  // the list then changes no selection that would report it.
  ShowPreviewTarget();
}

// The path is shown first and the bitmap read afterwards, so a file that cannot be read leaves its
// path in the field and the bottom margin as it was, with the error shown.
void MainWindow::PickSignature() {
  std::optional<QString> chosen = dialogs_.OpenFile(kBitmapFilter);
  if (!chosen) return;
  signaturePath_->setText(*chosen);
  RunReaction(dialogs_, [this, &chosen] {
    int height = ReadBmpFile(chosen->toStdString()).Height;
    // The margin gets the signature's height, so that the bitmap fits in it: one 40 pixels high
    // puts "40" into the field.
    bottomMarginHeight_->setText(QString::number(height));
    bottomMarginOn_->setChecked(true);
  });
}

void MainWindow::RemoveSelectedRows() {
  if (running_) return;
  if (fileList_->SelectedRow() < 0) {
    dialogs_.Message(TextOf(Message::NoRowSelected), kApplicationTitle);
    return;
  }
  fileList_->RemoveSelectedRows();
  ShowPreviewTarget();
}

}  // namespace framara::app
