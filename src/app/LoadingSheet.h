// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;

namespace jv {

class MigrationWindow;

// A sheet with a text and a busy indicator that runs one long job on the user's data and
// closes when the job is done. The job starts 0.2 s after the sheet is made; the reset of the
// store's connection closes it 1.0 s after starting, the other jobs close it themselves 2.0 s
// after they end. It offers no button: the user waits for the job.
class LoadingSheet : public QDialog
{
    Q_OBJECT

public:
    enum Type {
        ConvertPreviousData = 0,
        MoveURLField = 1,
        ConvertAndMoveURLField = 2,
        ResetCalendarConnection = 10,
    };

    LoadingSheet(int type, bool isFromSettings, QWidget *parent = nullptr);
    ~LoadingSheet() override;

    int type() const { return m_type; }
    QString text() const;
    bool isIndicatorRunning() const;
    bool hasStarted() const { return m_started; }
    // The links the URL move took out of the reminders, for the user to copy; empty if none.
    QString movedLinks() const { return m_movedLinks; }

    // The label's text for a job.
    static QString textForType(int type);

    void startConverting();
    void closeView();

signals:
    void movedLinksOffered(const QString &summary);

private:
    class Handle;
    void applyAppearance();
    void offerMovedLinks(const QString &summary);

    int m_type;
    bool m_isFromSettings;
    bool m_started = false;
    QLabel *m_label;
    QProgressBar *m_indicator;
    QString m_movedLinks;
    std::shared_ptr<Handle> m_handle;
};

} // namespace jv
