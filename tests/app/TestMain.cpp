#include <QApplication>

#include "QtTestMain.h"

// The windows need a widget application.
int main(int argc, char** argv) {
  return RunQtTests<QApplication>(argc, argv);
}
