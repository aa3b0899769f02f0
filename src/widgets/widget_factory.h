// Small builders for the controls every form repeats: a control with its object name (tests
// and help find controls by it) and caption with its access key, and the form colours.
#pragma once

#include <QColor>
#include <QString>

class QCheckBox;
class QDialog;
class QHBoxLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace vexilo::widgets {

// The widget paints its background in `colour`.
void SetBackground(QWidget* widget, const QColor& colour);
// The widget's text (a label's caption) in `colour`.
void SetTextColour(QWidget* widget, const QColor& colour);

QLabel* MakeLabel(const QString& caption, const QString& name, QWidget* parent);
QPushButton* MakeButton(const QString& caption, const QString& name, QWidget* parent);
QCheckBox* MakeCheckBox(const QString& caption, const QString& name, bool ticked, QWidget* parent);
QRadioButton* MakeOption(const QString& caption, const QString& name, bool selected,
                         QWidget* parent);
// The row of a dialog's OK (default) and Cancel buttons, right-aligned: OK accepts the dialog,
// Cancel rejects it.
QHBoxLayout* MakeOkCancelRow(QDialog* dialog);
// A titled frame whose controls are laid out one under the other.
QGroupBox* MakeFrame(const QString& caption, const QString& name, QWidget* parent);

}  // namespace vexilo::widgets
