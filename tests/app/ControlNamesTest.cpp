#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QSet>

#include "WindowFixture.h"
#include "app/ControlNames.h"

namespace framara::app {
namespace {

// Every name of the window's table finds, from the window, exactly the control its member
// holds, of the member's class: no name is missing, taken twice or shadowed by a control
// of a window the window owns.
template <typename Window, std::size_t count>
void ExpectEveryNameFindsItsControl(const Window& window, const char* windowName,
                                    const std::array<ControlName<Window>, count>& controls) {
  EXPECT_EQ(window.objectName(), windowName);
  for (const ControlName<Window>& control : controls) {
    SCOPED_TRACE(control.ObjectName);
    QObject* found = window.template findChild<QObject*>(control.ObjectName);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, control.Control(window));
    EXPECT_TRUE(found->metaObject()->inherits(control.Class))
        << found->metaObject()->className() << " is no " << control.Class->className();
  }
}

// Every control a user can work in the window itself (not in a window it owns) is one the
// table names; the spin boxes' and combo boxes' own line edits are parts of those controls.
template <typename Window, std::size_t count>
void ExpectEveryControlIsNamed(const Window& window,
                               const std::array<ControlName<Window>, count>& controls) {
  QSet<const QObject*> named;
  for (const ControlName<Window>& control : controls) named.insert(control.Control(window));
  for (const QWidget* widget : window.template findChildren<QWidget*>()) {
    bool control = qobject_cast<const QAbstractButton*>(widget) ||
                   qobject_cast<const QAbstractSpinBox*>(widget) ||
                   qobject_cast<const QSlider*>(widget) || qobject_cast<const QComboBox*>(widget) ||
                   qobject_cast<const QTreeWidget*>(widget) ||
                   (qobject_cast<const QLineEdit*>(widget) &&
                    !qobject_cast<const QAbstractSpinBox*>(widget->parentWidget()) &&
                    !qobject_cast<const QComboBox*>(widget->parentWidget()));
    if (!control || widget->window() != &window) continue;
    EXPECT_TRUE(named.contains(widget))
        << widget->metaObject()->className() << " \"" << widget->objectName().toStdString()
        << "\" is not in the table";
  }
}

class ControlNamesTest : public testing::WindowTest {};

TEST_F(ControlNamesTest, EachNameFindsItsControlAndEachControlHasAName) {
  {
    SCOPED_TRACE("main window");
    ExpectEveryNameFindsItsControl(Window(), ControlNames::kMainWindow,
                                   ControlNames::kMainWindowControls);
    ExpectEveryControlIsNamed(Window(), ControlNames::kMainWindowControls);
  }
  {
    SCOPED_TRACE("advanced settings");
    AdvancedSettingsDialog dialog(nullptr, dialogs_, SettingsPath());
    ExpectEveryNameFindsItsControl(dialog, ControlNames::kAdvancedSettings,
                                   ControlNames::kAdvancedSettingsControls);
    ExpectEveryControlIsNamed(dialog, ControlNames::kAdvancedSettingsControls);
  }
  {
    SCOPED_TRACE("progress window");
    ProgressWindow progress(nullptr, dialogs_);
    ExpectEveryNameFindsItsControl(progress, ControlNames::kProgressWindow,
                                   ControlNames::kProgressWindowControls);
    ExpectEveryControlIsNamed(progress, ControlNames::kProgressWindowControls);
  }
}

}  // namespace
}  // namespace framara::app
