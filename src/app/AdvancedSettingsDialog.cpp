/*
 * Shows a fixed-size modal-style form for the program's stored options and writes them back to the
 * settings file. The constructor builds the widgets, names them and fills them from the file, in
 * that order, since the later steps need the widgets to exist. Saving reads the file a second
 * time, lays the state of the controls over what it holds and writes the result, so only the path
 * is kept between the two. Box rows stand for positions in fixed tables, which loading and saving
 * both rely on. The banner is drawn in code and opens the README lying near the program.
 */
#include "app/AdvancedSettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <iterator>

#include "app/ControlNames.h"
#include "app/Dialogs.h"
#include "app/WindowParts.h"
#include "settings/SettingKeys.h"

namespace framara::app {
namespace {

// Shown in the scheme box while no item is selected. It must differ from every item's text: saving
// looks the shown text up among the items, and this one has to come out as -1.
const QString kNoSchemeText = "선택하세요";

// The CHROMA setting's values with the texts the box shows for them.
struct ChromaChoice {
  // The text compared with the stored value on loading and written on saving; the box shows only
  // the other one.
  const char* Setting;
  const char* Text;
};
// A row's position here is its index in the box, and the first row is the fallback for an unknown
// stored value, so "auto" has to stay first.
constexpr ChromaChoice kChromaChoices[] = {
    {"auto", "자동 (품질 90 이상은 4:4:4)"},
    {"420", "4:2:0 (작은 파일)"},
    {"444", "4:4:4 (선명한 색 테두리)"},
};

// The texts the filter box shows for the RESIZE.FILTER values, in their order.
constexpr const char* kResizeFilterTexts[] = {"Lanczos 3 (선명함, 권장)", "Bilinear (이전 방식)"};
// Only the number of entries is checked: two texts in swapped order would still compile, and the
// box would then save the filter the user did not pick.
static_assert(std::size(kResizeFilterTexts) == std::size(settings::kResizeFilterChoices));

// The banner: a framed picture mark, the program's name and what a click opens, on a soft
// gradient, 258 x 39.
QPixmap BannerPicture() {
  QPixmap banner(258, 39);
  QPainter painter(&banner);
  // Both ends lie at y 0, so the colour changes from left to right only.
  QLinearGradient sky(0, 0, 258, 0);
  sky.setColorAt(0, QColor(38, 70, 120));
  sky.setColorAt(1, QColor(120, 160, 210));
  painter.fillRect(banner.rect(), sky);
  // The white frame spans x 8 to 42 and y 6 to 33. The dark picture in it leaves 3 pixels at the
  // left, top and right but 7 at the bottom, like an instant photo.
  painter.fillRect(QRect(8, 6, 34, 27), Qt::white);
  painter.fillRect(QRect(11, 9, 28, 17), QColor(30, 30, 30));
  painter.fillRect(QRect(13, 11, 24, 13), QColor(90, 150, 90));
  painter.setPen(Qt::white);
  QFont name = InterfaceFont();
  name.setPixelSize(17);
  name.setBold(true);
  painter.setFont(name);
  painter.drawText(QRect(52, 0, 200, 24), Qt::AlignLeft | Qt::AlignBottom, "Framara");
  painter.setFont(InterfaceFont());
  painter.drawText(QRect(52, 23, 200, 14), Qt::AlignLeft | Qt::AlignVCenter,
                   "사용 설명서 (README)");
  return banner;
}

}  // namespace

AdvancedSettingsDialog::AdvancedSettingsDialog(QWidget* owner, Dialogs& dialogs,
                                               std::string settingsPath)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs),
      settingsPath_(std::move(settingsPath)) {
  setWindowTitle("고급설정");
  setFont(InterfaceFont());
  setFixedSize(330, 610);
  BuildControls();
  NameControls(*this, ControlNames::kAdvancedSettings, ControlNames::kAdvancedSettingsControls);
  settings::IniFile file(settingsPath_);
  LoadControls(settings::LoadConfigSettings(file));
}

// The widgets are created without a parent; the layouts hand them to the group boxes and the
// dialog, which then delete them.
void AdvancedSettingsDialog::BuildControls() {
  grayscale_ = new QCheckBox("흑백(GrayScale) 으로 변환 후 저장");
  createHtml_ = new QCheckBox("생성디렉토리에 HTML 자동생성");
  htmlAddressPrefix_ = new QLineEdit;
  overwrite_ = new QCheckBox("파일 존재시 Overwrite 하기");
  batchNaming_ = new QCheckBox("변환한 파일명을 일괄 변환하기");
  namePrefix_ = new QLineEdit;
  nameScheme_ = new QComboBox;
  nameScheme_->setEditable(true);
  // Without this, pressing Enter on a typed text would add it as an item, and saving would find it
  // as a scheme.
  nameScheme_->setInsertPolicy(QComboBox::NoInsert);
  nameScheme_->addItems({"일련번호(숫자3자리)", "년월일-일련번호"});
  // Adding items to an empty box selects the first one. Clearing the index also clears the edit
  // text, so the hint has to be set afterwards.
  nameScheme_->setCurrentIndex(-1);
  nameScheme_->setEditText(kNoSchemeText);

  auto* group = new QGroupBox("주요 Property 설정");
  auto* options = new QVBoxLayout(group);
  options->setSpacing(6);
  options->addWidget(grayscale_);
  options->addWidget(createHtml_);
  auto* address = new QVBoxLayout;
  address->setContentsMargins(18, 0, 0, 0);
  address->setSpacing(2);
  address->addWidget(new QLabel("이미지명 앞에 붙을 URL 경로"));
  address->addWidget(htmlAddressPrefix_);
  options->addLayout(address);
  options->addWidget(overwrite_);
  options->addWidget(batchNaming_);
  auto* naming = new QGridLayout;
  naming->setContentsMargins(18, 0, 0, 0);
  naming->addWidget(new QLabel("접두어"), 0, 0);
  naming->addWidget(namePrefix_, 0, 1);
  naming->addWidget(new QLabel("구분"), 1, 0);
  naming->addWidget(nameScheme_, 1, 1);
  options->addLayout(naming);
  options->addStretch();

  autoRotate_ = new QCheckBox("사진의 방향 정보대로 바로 세워 저장");
  keepColourProfile_ = new QCheckBox("색 프로파일(ICC) 유지");
  chroma_ = new QComboBox;
  for (const ChromaChoice& choice : kChromaChoices) chroma_->addItem(choice.Text);
  keepCameraData_ = new QCheckBox("촬영 정보(Exif) 기록");
  keepCameraData_->setToolTip("카메라, 렌즈, 노출, 촬영 일시만 기록합니다.");
  auto* quality = new QGroupBox("사진 품질");
  auto* qualityLines = new QVBoxLayout(quality);
  qualityLines->setSpacing(6);
  qualityLines->addWidget(autoRotate_);
  qualityLines->addWidget(keepColourProfile_);
  qualityLines->addLayout(Row({new QLabel("색 해상도"), chroma_}));
  qualityLines->addWidget(keepCameraData_);
  auto* privacy = new QLabel("(위치 정보, 제조사 노트, 썸네일은 기록하지 않음)");
  privacy->setContentsMargins(18, 0, 0, 0);
  qualityLines->addWidget(privacy);

  resizeFilter_ = new QComboBox;
  for (const char* text : kResizeFilterTexts) resizeFilter_->addItem(text);
  sharpenAfterResize_ = new QSpinBox;
  // The box clamps what it is given: a value of 150 would show as 100 and be saved as 100.
  sharpenAfterResize_->setRange(0, 100);
  sharpenAfterResize_->setSuffix(" %");
  sharpenAfterResize_->setToolTip("0 이면 선명하게 하지 않습니다.");
  auto* resize = new QGroupBox("Resize 품질");
  auto* resizeLines = new QVBoxLayout(resize);
  resizeLines->setSpacing(6);
  resizeLines->addLayout(Row({new QLabel("Resize 필터"), resizeFilter_}));
  auto* sharpen = Row({new QLabel("Resize 후 선명하게 (Unsharp)"), sharpenAfterResize_});
  sharpen->insertStretch(1);
  resizeLines->addLayout(sharpen);

  banner_ = new QToolButton;
  banner_->setFixedSize(261, 41);
  // Without an icon size the button would shrink the picture to the style's small default.
  banner_->setIconSize(QSize(258, 39));
  banner_->setIcon(BannerPicture());
  banner_->setAutoRaise(true);
  banner_->setStyleSheet("QToolButton { border: none; padding: 0; }");
  banner_->setCursor(Qt::PointingHandCursor);
  banner_->setToolTip(BannerAddress(QCoreApplication::applicationDirPath()).toLocalFile());
  connect(banner_, &QToolButton::clicked, this, &AdvancedSettingsDialog::OpenBannerAddress);

  saveButton_ = new QPushButton("저장(&S)");
  cancelButton_ = new QPushButton("취소(&C)");
  connect(saveButton_, &QPushButton::clicked, this, &AdvancedSettingsDialog::SaveAndClose);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = Row({saveButton_, cancelButton_});
  buttons->insertStretch(0);

  auto* window = new QVBoxLayout(this);
  window->setContentsMargins(6, 6, 6, 8);
  window->addWidget(group, 1);
  window->addWidget(quality);
  window->addWidget(resize);
  window->addWidget(banner_, 0, Qt::AlignHCenter);
  window->addLayout(buttons);
}

// The counterpart of ConfigSettingsFromControls: an option added to one needs its line in the
// other, or it is shown but not saved, or saved without having been shown.
void AdvancedSettingsDialog::LoadControls(const settings::ConfigSettings& values) {
  grayscale_->setChecked(values.Grayscale);
  createHtml_->setChecked(values.AutoCreateHtml);
  overwrite_->setChecked(values.Overwrite);
  batchNaming_->setChecked(values.BatchFilenameConversion);
  htmlAddressPrefix_->setText(FromUtf8(values.AutoSrcUrl));
  namePrefix_->setText(FromUtf8(values.Prefix));
  // A stored index that names no item selects nothing.
  bool known = values.NumberingStyle >= 0 && values.NumberingStyle < nameScheme_->count();
  // With two schemes, 0 and 1 select an item. A stored 2 shows the hint instead, and saving then
  // writes -1 in its place.
  nameScheme_->setCurrentIndex(known ? values.NumberingStyle : -1);
  if (!known) nameScheme_->setEditText(kNoSchemeText);
  autoRotate_->setChecked(values.AutoRotate);
  keepColourProfile_->setChecked(values.KeepIcc);
  keepCameraData_->setChecked(values.KeepExif);
  // A stored text that names no choice reads as the first, "auto", as the run reads it.
  chroma_->setCurrentIndex(0);
  for (int index = 0; index < chroma_->count(); ++index) {
    if (values.Chroma == kChromaChoices[index].Setting) chroma_->setCurrentIndex(index);
  }
  // A stored filter that names none reads as Lanczos, as the run reads it.
  resizeFilter_->setCurrentIndex(static_cast<int>(
      settings::ChoiceIndex(settings::kResizeFilterChoices, values.ResizeFilter).value_or(0)));
  sharpenAfterResize_->setValue(values.SharpenAfterResize);
}

// Takes the settings by value and overwrites just the fields that have a control; the others pass
// through as the caller gave them.
settings::ConfigSettings AdvancedSettingsDialog::ConfigSettingsFromControls(
    settings::ConfigSettings values) const {
  values.Grayscale = grayscale_->isChecked();
  values.AutoCreateHtml = createHtml_->isChecked();
  values.AutoSrcUrl = htmlAddressPrefix_->text().toStdString();
  values.Overwrite = overwrite_->isChecked();
  values.BatchFilenameConversion = batchNaming_->isChecked();
  values.Prefix = namePrefix_->text().toStdString();
  // The scheme is the item whose text the box shows: a text typed over it names none.
  values.NumberingStyle = nameScheme_->findText(nameScheme_->currentText(), Qt::MatchExactly);
  values.AutoRotate = autoRotate_->isChecked();
  values.KeepIcc = keepColourProfile_->isChecked();
  // The index is always a row of the table: the box is not editable, and LoadControls leaves a row
  // selected whatever was stored.
  values.Chroma = kChromaChoices[chroma_->currentIndex()].Setting;
  values.KeepExif = keepCameraData_->isChecked();
  values.ResizeFilter = settings::kResizeFilterChoices[resizeFilter_->currentIndex()];
  values.SharpenAfterResize = sharpenAfterResize_->value();
  return values;
}

// Saves and closes; a refused write leaves the dialog open with the error shown.
void AdvancedSettingsDialog::SaveAndClose() {
  RunReaction(dialogs_, [this] {
    settings::IniFile file(settingsPath_);
    // The memory budget has no control: it keeps what the file holds.
    settings::SaveConfigSettings(file,
                                 ConfigSettingsFromControls(settings::LoadConfigSettings(file)));
    // Comes last, so an exception from reading or writing skips it and the user's entries stay on
    // screen.
    accept();
  });
}

// The macro has to be a string literal, as it is joined to its neighbours at compile time.
// cleanPath then resolves any ".." in the text: a folder "/opt/x/bin" with ".." would give
// "/opt/x/README.md".
QUrl AdvancedSettingsDialog::BannerAddress(const QString& programFolder) {
  return QUrl::fromLocalFile(
      QDir::cleanPath(programFolder + "/" FRAMARA_DOC_FROM_PROGRAM "/README.md"));
}

void AdvancedSettingsDialog::OpenBannerAddress() {
  dialogs_.OpenAddress(BannerAddress(QCoreApplication::applicationDirPath()));
}

}  // namespace framara::app
