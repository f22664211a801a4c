#include <QGuiApplication>

#include "QtTestMain.h"

// Qt's font metrics, the reference for the caption's measures, need an application object.
int main(int argc, char** argv) {
  return RunQtTests<QGuiApplication>(argc, argv);
}
