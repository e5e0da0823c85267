// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "rendering/PrintOptions.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace jv {

// The sheet shown before printing the task list or the board: four margins, three check boxes
// (list memo, section titles, watermark), Print and Cancel. It holds the choices in its own
// fields and hands them over in `printChosen`; it reads and writes no settings itself.
// Window-modal; opened with open().
class PrintOptionsSheet : public QDialog
{
    Q_OBJECT

public:
    explicit PrintOptionsSheet(const PrintOptions &options, QWidget *parent = nullptr);

    // The values the fields hold now; a margin that is not a number reads 0.
    PrintOptions options() const;

    QLineEdit *leftTextField() const { return m_left; }
    QLineEdit *rightTextField() const { return m_right; }
    QLineEdit *topTextField() const { return m_top; }
    QLineEdit *bottomTextField() const { return m_bottom; }
    QCheckBox *showListMemoButton() const { return m_memo; }
    QCheckBox *showSectionTitleButton() const { return m_sections; }
    QCheckBox *showWatermarkButton() const { return m_watermark; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *cancelButton() const { return m_cancel; }

    // The shortest text of a margin ("50.0" for 50).
    static QString marginText(double value);

signals:
    void printChosen(const jv::PrintOptions &options);

private:
    QLineEdit *m_left;
    QLineEdit *m_right;
    QLineEdit *m_top;
    QLineEdit *m_bottom;
    QCheckBox *m_memo;
    QCheckBox *m_sections;
    QCheckBox *m_watermark;
    QPushButton *m_print;
    QPushButton *m_cancel;
};

} // namespace jv
