#pragma once

#include "BoardPrinting.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;

namespace jv {

// The print options sheet of the board: the four margins in points and whether the list memo,
// the section titles and the watermark are printed. "Print" hands the values on.
class BoardPrintOptionsSheet : public QDialog
{
    Q_OBJECT

public:
    BoardPrintOptionsSheet(const BoardPrinting::Options &options, QWidget *parent = nullptr);

    BoardPrinting::Options options() const;

signals:
    void printRequested(const jv::BoardPrinting::Options &options);

private:
    QDoubleSpinBox *m_left;
    QDoubleSpinBox *m_right;
    QDoubleSpinBox *m_top;
    QDoubleSpinBox *m_bottom;
    QCheckBox *m_memo;
    QCheckBox *m_sectionTitles;
    QCheckBox *m_watermark;
};

} // namespace jv
