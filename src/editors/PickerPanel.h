// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

namespace jv {

// The frame of the small editing panels (date, repeat): a frameless tool window with rounded
// corners in the window colour, a child of the opener's window, opened beside the control it
// belongs to and kept on the screen by `PanelPlacement`.
class PickerPanel : public QDialog
{
    Q_OBJECT

public:
    static constexpr int cornerRadius = 10;

    explicit PickerPanel(QWidget *parent = nullptr);

    // Makes the panel a child of `parent`'s window and puts its top-left corner at `topLeft`
    // (global coordinates), pulled inside the available area of the screen there.
    void attachAndPlace(QWidget *parent, const QPoint &topLeft);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace jv
