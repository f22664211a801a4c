#include "app/AdvancedSettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/Dialogs.h"
#include "app/WindowParts.h"

namespace framara::app {
namespace {

const QString kNoSchemeText = "선택하세요";

// The banner: a framed picture mark and the program's name on a soft gradient, 258 x 39.
QPixmap BannerPicture() {
  QPixmap banner(258, 39);
  QPainter painter(&banner);
  QLinearGradient sky(0, 0, 258, 0);
  sky.setColorAt(0, QColor(38, 70, 120));
  sky.setColorAt(1, QColor(120, 160, 210));
  painter.fillRect(banner.rect(), sky);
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
  painter.drawText(QRect(52, 23, 200, 14), Qt::AlignLeft | Qt::AlignVCenter, "프로젝트 홈페이지");
  return banner;
}

}  // namespace

AdvancedSettingsDialog::AdvancedSettingsDialog(QWidget* owner, Dialogs& dialogs,
                                               std::string settingsPath)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs),
      settingsPath_(std::move(settingsPath)) {
  setObjectName("Form2");
  setWindowTitle("고급설정");
  setFont(InterfaceFont());
  setFixedSize(274, 341);
  BuildControls();
  settings::IniFile file(settingsPath_);
  LoadControls(settings::LoadConfigSettings(file));
}

void AdvancedSettingsDialog::BuildControls() {
  CheckBox1 = Named(new QCheckBox("흑백(GrayScale) 으로 변환 후 저장"), "CheckBox1");
  CheckBox2 = Named(new QCheckBox("생성디렉토리에 HTML 자동생성"), "CheckBox2");
  Edit1 = Named(new QLineEdit("http://"), "Edit1");
  CheckBox3 = Named(new QCheckBox("파일 존재시 Overwrite 하기"), "CheckBox3");
  CheckBox4 = Named(new QCheckBox("변환한 파일명을 일괄 변환하기"), "CheckBox4");
  Edit2 = Named(new QLineEdit("photo-"), "Edit2");
  ComboBox1 = Named(new QComboBox, "ComboBox1");
  ComboBox1->setEditable(true);
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ComboBox1->addItems({"일련번호(숫자3자리)", "년월일-일련번호"});
  ComboBox1->setCurrentIndex(-1);
  ComboBox1->setEditText(kNoSchemeText);

  auto* group = new QGroupBox("주요 Property 설정");
  auto* options = new QVBoxLayout(group);
  options->setSpacing(6);
  options->addWidget(CheckBox1);
  options->addWidget(CheckBox2);
  auto* address = new QVBoxLayout;
  address->setContentsMargins(18, 0, 0, 0);
  address->setSpacing(2);
  address->addWidget(new QLabel("이미지명 앞에 붙을 URL 경로"));
  address->addWidget(Edit1);
  options->addLayout(address);
  options->addWidget(CheckBox3);
  options->addWidget(CheckBox4);
  auto* naming = new QGridLayout;
  naming->setContentsMargins(18, 0, 0, 0);
  naming->addWidget(new QLabel("접두어"), 0, 0);
  naming->addWidget(Edit2, 0, 1);
  naming->addWidget(new QLabel("구분"), 1, 0);
  naming->addWidget(ComboBox1, 1, 1);
  options->addLayout(naming);
  options->addStretch();

  Image1 = Named(new QToolButton, "Image1");
  Image1->setFixedSize(261, 41);
  Image1->setIconSize(QSize(258, 39));
  Image1->setIcon(BannerPicture());
  Image1->setAutoRaise(true);
  Image1->setStyleSheet("QToolButton { border: none; padding: 0; }");
  Image1->setCursor(Qt::PointingHandCursor);
  Image1->setToolTip(kBannerAddress);
  connect(Image1, &QToolButton::clicked, this, &AdvancedSettingsDialog::ClickBanner);

  Button1 = Named(new QPushButton("저장(&S)"), "Button1");
  Button2 = Named(new QPushButton("취소(&C)"), "Button2");
  connect(Button1, &QPushButton::clicked, this, &AdvancedSettingsDialog::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = Row({Button1, Button2});
  buttons->insertStretch(0);

  auto* window = new QVBoxLayout(this);
  window->setContentsMargins(6, 6, 6, 8);
  window->addWidget(group, 1);
  window->addWidget(Image1, 0, Qt::AlignHCenter);
  window->addLayout(buttons);
}

void AdvancedSettingsDialog::LoadControls(const settings::ConfigSettings& values) {
  CheckBox1->setChecked(values.Grayscale);
  CheckBox2->setChecked(values.AutoCreateHtml);
  CheckBox3->setChecked(values.Overwrite);
  CheckBox4->setChecked(values.BatchFilenameConversion);
  Edit1->setText(FromUtf8(values.AutoSrcUrl));
  Edit2->setText(FromUtf8(values.Prefix));
  // A stored index that names no item selects nothing.
  bool known = values.SelIndex >= 0 && values.SelIndex < ComboBox1->count();
  ComboBox1->setCurrentIndex(known ? values.SelIndex : -1);
  if (!known) ComboBox1->setEditText(kNoSchemeText);
}

settings::ConfigSettings AdvancedSettingsDialog::ControlValues() const {
  settings::ConfigSettings values;
  values.Grayscale = CheckBox1->isChecked();
  values.AutoCreateHtml = CheckBox2->isChecked();
  values.AutoSrcUrl = Edit1->text().toStdString();
  values.Overwrite = CheckBox3->isChecked();
  values.BatchFilenameConversion = CheckBox4->isChecked();
  values.Prefix = Edit2->text().toStdString();
  // The scheme is the item whose text the box shows: a text typed over it names none.
  values.SelIndex = ComboBox1->findText(ComboBox1->currentText(), Qt::MatchExactly);
  return values;
}

// Saves and closes; a refused write leaves the dialog open with the error shown.
void AdvancedSettingsDialog::Button1Click() {
  RunReaction(dialogs_, [this] {
    settings::IniFile file(settingsPath_);
    settings::SaveConfigSettings(file, ControlValues());
    accept();
  });
}

void AdvancedSettingsDialog::ClickBanner() {
  dialogs_.OpenAddress(QUrl(kBannerAddress));
}

}  // namespace framara::app
