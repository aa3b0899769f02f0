// Placeholder until the tests are written.
#include <QTest>

class Placeholder : public QObject {
  Q_OBJECT
};

QTEST_MAIN(Placeholder)
#include "main_window_commands_test.moc"
