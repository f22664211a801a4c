#include <QGuiApplication>

#include "QtTestMain.h"

// Signatures are loaded and captions drawn with Qt Gui, which needs an application object.
int main(int argc, char** argv) {
  return RunQtTests<QGuiApplication>(argc, argv);
}
