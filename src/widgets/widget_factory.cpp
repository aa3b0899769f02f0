/*
 * Builds form controls and sets their colours. The Make functions hand the new control to the
 * given parent, which then owns and deletes it, and set its object name before returning it. The
 * colour functions edit a copy of the widget's palette and write it back, so its other colours
 * stay.
 */
#include "widgets/widget_factory.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vexilo::widgets {

void SetBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
  // Without this a plain child widget leaves its background to its parent, and the new palette
  // colour would not show.
  widget->setAutoFillBackground(true);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

QLabel* MakeLabel(const QString& caption, const QString& name, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  return label;
}

QPushButton* MakeButton(const QString& caption, const QString& name, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

QCheckBox* MakeCheckBox(const QString& caption, const QString& name, bool ticked, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  // Set before the caller can connect to the box, so the starting state triggers none of its
  // slots.
  box->setChecked(ticked);
  return box;
}

QRadioButton* MakeOption(const QString& caption, const QString& name, bool selected,
                         QWidget* parent) {
  auto* option = new QRadioButton(caption, parent);
  option->setObjectName(name);
  option->setChecked(selected);
  return option;
}

QGroupBox* MakeFrame(const QString& caption, const QString& name, QWidget* parent) {
  auto* frame = new QGroupBox(caption, parent);
  frame->setObjectName(name);
  // A layout built with the frame as its parent installs itself; callers reach it through
  // frame->layout().
  new QVBoxLayout(frame);
  return frame;
}

QHBoxLayout* MakeOkCancelRow(QDialog* dialog) {
  // The row has no parent yet: the caller must add it to the dialog's layout. The buttons already
  // belong to the dialog.
  auto* row = new QHBoxLayout;
  QPushButton* ok = MakeButton(QStringLiteral("OK"), QStringLiteral("OK"), dialog);
  ok->setDefault(true);
  QPushButton* cancel = MakeButton(QStringLiteral("Cancel"), QStringLiteral("Cancel"), dialog);
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return row;
}

}  // namespace vexilo::widgets
